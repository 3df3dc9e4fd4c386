/*
 * Keeps only references, so all six collaborators must outlive the link; constructing it touches
 * no port.
 */
#include "link/emulator_link.h"

namespace quil {

EmulatorLink::EmulatorLink(Machine& machine, PageBuffer& pages, const ImageGeometry& geometry, const SetupState& setups,
                           Console& console, const RunFlags& flags)
    : machine_(machine), pages_(pages), geometry_(geometry), setups_(setups), console_(console), flags_(flags) {}

}  // namespace quil
