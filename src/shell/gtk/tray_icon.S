/* Pulls the application's 32 x 32 tray icon (a PNG made with the web logo) into the executable.
   The path comes from the build as CALMERIA_TRAY_ICON_PNG. */
  .section .rodata
  .global calmeria_tray_icon_png
  .type calmeria_tray_icon_png, @object
calmeria_tray_icon_png:
  .incbin CALMERIA_TRAY_ICON_PNG
calmeria_tray_icon_png_end:
  .size calmeria_tray_icon_png, .-calmeria_tray_icon_png
  .global calmeria_tray_icon_png_size
  .type calmeria_tray_icon_png_size, @object
  .balign 8
calmeria_tray_icon_png_size:
  .quad calmeria_tray_icon_png_end - calmeria_tray_icon_png
  .size calmeria_tray_icon_png_size, 8
  .section .note.GNU-stack,"",@progbits
