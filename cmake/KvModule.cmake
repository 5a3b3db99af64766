# kv_add_module(<name> SOURCES <files...> [LIBS <targets...>] [INIT_208] [OUTPUT_NAME <file>])
# A module: an ELF shared object with the start-up code, exporting only its decorated names.
# INIT_208 builds a module of the older interface (_Init@208, 52 services).
# Code compiled into every module (the shared procedure library) goes in LIBS as an OBJECT
# library linked to kv_module_flags: from a static archive the linker would drop every
# procedure that the module itself does not call, and those are exports all the same.
function(kv_add_module name)
  cmake_parse_arguments(ARG "INIT_208" "OUTPUT_NAME" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  if(ARG_INIT_208)
    set(init kv_module_init208)
  else()
    set(init kv_module_init220)
  endif()
  target_link_libraries(${name} PRIVATE kv_module_startup ${init} kv_module_flags ${ARG_LIBS})
  target_link_options(${name} PRIVATE
    -Wl,-Bsymbolic -Wl,--version-script=${KV_MODULE_EXPORT_MAP})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${KV_MODULE_EXPORT_MAP})
  set_target_properties(${name} PROPERTIES PREFIX "")
  if(ARG_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_OUTPUT_NAME})
  endif()
endfunction()
