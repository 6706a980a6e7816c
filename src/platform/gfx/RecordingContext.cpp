// Recording contexts: every operation logged as well as drawn, for tests.
#include <cstdio>

#include "platform/gfx/Context.h"
#include "platform/gfx/ContextSurfaces.h"

namespace gfx {

std::string RecordedOperation::text() const {
    std::string s = name + "(";
    char buf[64];
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::snprintf(buf, sizeof buf, "%s%g", i ? ", " : "", double(args[i]));
        s += buf;
    }
    return s + ")";
}

RecordingContext::RecordingContext(Size size, Float scale, YAxis axis)
    : Context(createOver(makeImageSurface(size, scale)), scale, axis, size.height), surface_(targetOf(*this)) {
    setRecording(&ops_);
}

RecordingContext::~RecordingContext() { setRecording(nullptr); }

std::vector<std::string> RecordingContext::operationTexts() const {
    std::vector<std::string> out;
    for (const RecordedOperation& op : ops_) out.push_back(op.text());
    return out;
}

}  // namespace gfx
