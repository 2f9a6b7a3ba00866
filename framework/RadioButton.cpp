/*
 * Hands both arguments to CheckBox and adds no behaviour of its own.
 */
#include "framework/RadioButton.h"

RadioButton::RadioButton(WindowObject* parent, ULONG identifier) : CheckBox(parent, identifier) {}
