/* Pulls bridge.js into the executable as a NUL-terminated string (see bridge.cpp). The path of
   the file comes from the build as CALMERIA_BRIDGE_JS. */
  .section .rodata
  .global calmeria_bridge_script
  .type calmeria_bridge_script, @object
calmeria_bridge_script:
  .incbin CALMERIA_BRIDGE_JS
  .byte 0
  .size calmeria_bridge_script, .-calmeria_bridge_script
  .section .note.GNU-stack,"",@progbits
