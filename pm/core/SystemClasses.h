// The platform's own window classes, registered for every program when its first thread opens
// an anchor block.
#pragma once

namespace pm::frame {
void registerClasses();
}
namespace pm::menus {
void registerClasses();
}
namespace pm::controls {
void registerClasses();
}
namespace pm::dialogs {
void registerClasses();
}

namespace pm::core {
void registerSystemClasses();
}
