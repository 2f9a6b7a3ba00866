// The data transfer of the controls that carry an editable text: through the control's
// validator when it has one that converts the data, else as a static text moves its text.
#pragma once

#include "pm/pmdef.h"

class StaticText;
class Validator;

ULONG transferText(StaticText& control, Validator* validator, BYTE* field, ULONG direction);
