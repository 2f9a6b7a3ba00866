#include "print/Printout.h"

Printout::Printout(PCSZ title) : title_(title) {}

Printout::~Printout() = default;

void Printout::beginDocument(LONG /*fromPage*/, LONG /*toPage*/, ULONG /*flags*/) {}

void Printout::beginPrinting() {}

void Printout::endDocument() {}

void Printout::endPrinting() {}

// Without a page count the job prints until the printout has no next page.
bool Printout::getDialogInfo(LONG& pageCount) {
    pageCount = 0;
    return false;
}

bool Printout::getSelection(LONG& /*firstPage*/, LONG& /*lastPage*/) {
    return false;
}

bool Printout::hasNextPage(LONG /*page*/) {
    return true;
}

void Printout::setPrintParams(HDC deviceContext, HPS presentationSpace, const SIZEL& pageSize) {
    deviceContext_ = deviceContext;
    presentationSpace_ = presentationSpace;
    pageSize_ = pageSize;
}

// The defaults the job filled in stand.
bool Printout::chooseOptions(LONG /*pageCount*/, bool /*hasSelection*/, PrintOptions& /*options*/) {
    return true;
}
