// MLM_SEARCH: finds the search text from a start position (-1: the cursor) up to a stop
// position (-1: the end), reports the match in the search record and selects it on request, or
// replaces every match in that range as one undoable step.
#pragma once

#include "pm/pmctls.h"

namespace pm::controls {

class MleWindow;

class MleSearch {
  public:
    static bool run(MleWindow& window, ULONG options, MLE_SEARCHDATA* search);

  private:
    static bool findOne(MleWindow& window, ULONG options, MLE_SEARCHDATA& search, int64_t from,
                        int64_t stop);
    static bool changeAll(MleWindow& window, ULONG options, MLE_SEARCHDATA& search, int64_t from,
                          int64_t stop);
};

}  // namespace pm::controls
