// The environment the benchmarks give the bare WebKitGTK window (bare_web_view.cpp): the settings the host
// itself makes for a machine without a GPU (src/shell/gtk/software_rendering.cpp) and for the page's scripts
// (src/shell/gtk/script_jit.cpp), so that the floor is WebKitGTK at its lightest, not at its defaults.
export const BARE_WEB_VIEW_ENV = Object.freeze({
  GDK_GL: 'disable',
  WEBKIT_DISABLE_DMABUF_RENDERER: '1',
  WEBKIT_WEB_RENDER_DEVICE_FILE: '/dev/null',
  JSC_useJIT: '0',
});
