#pragma once

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace calmeria::shell::gtk {

// The application's icon at `size` × `size` in full colour (a new reference; null only when
// the image system fails): the embedded logo when the page's build has one, else a drawn mark.
GdkPixbuf* create_app_icon(int size);

}  // namespace calmeria::shell::gtk
