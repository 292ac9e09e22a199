#include "composer/library/track_composer.h"

namespace calmeria::composed {

// The composition recipes (style, seed -> recipe, metadata, MP3) and the quality gates are not part of this
// library yet: the program composes nothing until an implementation of TrackComposer built on them is
// returned here. Everything else (library, worker, the page's service, serving the files) is in place.
std::shared_ptr<TrackComposer> make_track_composer() { return nullptr; }

}  // namespace calmeria::composed
