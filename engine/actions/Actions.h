#pragma once
// Every action the game uses, in one include.
#include "engine/actions/Action.h"
#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/ActionProgress.h"
#include "engine/actions/Animation.h"
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/ProgressTarget.h"
