# The renderer's GLSL shaders become SPIR-V at build time: each is compiled by
# glslangValidator, checked by spirv-val when it is installed, and embedded
# as a C array (<name>_spv) in a header under the build tree that
# runtime/gs/gpu_device.cpp includes.
if(NOT GLSLANG_VALIDATOR)
  message(FATAL_ERROR "glslangValidator not found (glslang-tools); run scripts/setup.sh")
endif()
find_program(SPIRV_VAL spirv-val)

set(QORVEL_SHADER_DIR "${CMAKE_BINARY_DIR}/shaders")
file(MAKE_DIRECTORY "${QORVEL_SHADER_DIR}")
set(_qorvel_shader_headers "")
# An entry name:source[:define] builds the source with that macro defined.
foreach(_pair gs.vert:gs_vert gs.frag:gs_frag gs.frag:gs_blend_frag:GS_BLEND present.vert:present_vert
              present.frag:present_frag fxaa.frag:fxaa_frag)
  string(REPLACE ":" ";" _pair "${_pair}")
  list(GET _pair 0 _src)
  list(GET _pair 1 _name)
  list(LENGTH _pair _parts)
  set(_define "")
  if(_parts GREATER 2)
    list(GET _pair 2 _macro)
    set(_define "-D${_macro}")
  endif()
  set(_in "${CMAKE_SOURCE_DIR}/runtime/gs/shaders/${_src}")
  set(_spv "${QORVEL_SHADER_DIR}/${_name}.spv")
  set(_hdr "${QORVEL_SHADER_DIR}/${_name}_spv.h")
  if(SPIRV_VAL)
    set(_check COMMAND "${SPIRV_VAL}" "${_spv}")
  else()
    set(_check "")
  endif()
  add_custom_command(OUTPUT "${_hdr}"
    COMMAND "${GLSLANG_VALIDATOR}" -V ${_define} -o "${_spv}" "${_in}"
    ${_check}
    COMMAND "${GLSLANG_VALIDATOR}" -V ${_define} --vn "${_name}_spv" -o "${_hdr}" "${_in}"
    DEPENDS "${_in}"
    COMMENT "SPIR-V shader ${_src}"
    VERBATIM)
  list(APPEND _qorvel_shader_headers "${_hdr}")
endforeach()
add_custom_target(qorvel_shaders DEPENDS ${_qorvel_shader_headers})
add_dependencies(qorvel_runtime_objects qorvel_shaders)
target_include_directories(qorvel_runtime_objects PRIVATE "${QORVEL_SHADER_DIR}")
unset(_qorvel_shader_headers)
