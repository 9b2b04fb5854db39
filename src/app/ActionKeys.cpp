/*
 * Turns an action into its key's display text; a value outside the enum gives an empty string.
 */
#include "app/ActionKeys.h"

const char* KeyName(Action action) {
    switch (action) {
    case Action::Walk:
        return "the arrow keys";
    case Action::Jump:
        return "Space";
    case Action::Swing:
        return "Z";
    case Action::OpenSkylid:
        return "X";
    }
    return "";
}
