/*
 * Names a renderer kind; any value but Hardware reads "Software".
 */
#include "engine/platform/Platform.h"

namespace platform {

const char* RendererKindName(RendererKind kind) {
    return kind == RendererKind::Hardware ? "Hardware" : "Software";
}

}  // namespace platform
