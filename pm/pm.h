// Everything of the platform that programs call.
#pragma once

#include "pm/pmctls.h"
#include "pm/pmdef.h"
#include "pm/pmdev.h"
#include "pm/pmdlg.h"
#include "pm/pmdos.h"
#include "pm/pmframe.h"
#include "pm/pmgpi.h"
#include "pm/pmhelp.h"
#include "pm/pmmenu.h"
#include "pm/pmprf.h"
#include "pm/pmres.h"
#include "pm/pmwin.h"
