// A window of one of the platform's own control classes, wrapped so that it takes part in the
// framework's dispatch, child lists and data transfer. It is made either with a position (the
// framework creates the window and subclasses it) or bound to an item of a dialog template by
// its identifier (the dialog made the window; the control joins the transfer).
#pragma once

#include "framework/Window.h"

class Control : public Window {
  public:
    Control(WindowObject* parent, ULONG identifier, PCSZ title, LONG x, LONG y, LONG cx, LONG cy);
    Control(WindowObject* parent, ULONG identifier);

    // Overridden operations, in slot order.
    PCSZ className() const override = 0;
    void setupWindow() override;
    bool registerClass() override;

    static DispatchTable classDispatchTable;
    const DispatchTable& dispatchTable() const override { return classDispatchTable; }

  private:
    static const DispatchTable::Entry dispatchEntries[];
    void wmPaint(Message& message);
};
