# cmake -DIN=rnnoise_wasm.c -DOUT=rnnoise_wasm_body.c -P SpliceRnnoiseGru.cmake
# Renames the translated recurrent layer's definition so the native one can take its name; the
# calls keep the name and so reach the native one.
file(READ "${IN}" text)
set(name "static void w2c_compute_gru(Z_rnnoise_instance_t* instance, u32 w2c_p0, u32 w2c_p1, u32 w2c_p2) {")
string(FIND "${text}" "${name}" first)
string(FIND "${text}" "${name}" last REVERSE)
if(first EQUAL -1 OR NOT first EQUAL last)
  message(FATAL_ERROR "RNNoise: the translated recurrent layer is not defined once in ${IN}")
endif()
string(REPLACE "${name}"
  "static void w2c_compute_gru_translated(Z_rnnoise_instance_t* instance, u32 w2c_p0, u32 w2c_p1, u32 w2c_p2) {"
  text "${text}")
file(WRITE "${OUT}" "${text}")
