# Whether the row kernels of the analysis library (LIBRARY) come with their AVX2 clones:
# every kernel in the normal builds, none in the ThreadSanitizer build (TSAN true), whose
# kernels are the default ones alone. Run by ctest with -DNM= -DLIBRARY= -DTSAN=.
set(kernels SubtractScaledTermsFrom SubtractScaledTermsSixRows DivideNonZeros FirstLargestProduct)
execute_process(COMMAND ${NM} --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
foreach(kernel IN LISTS kernels)
  string(LENGTH ${kernel} length)
  # The mangled name carries the length before the name: kv::DivideNonZeros is
  # _ZN2kv14DivideNonZerosE..., its AVX2 clone the same with ".avx2" after it.
  set(plain "_ZN2kv${length}${kernel}E[A-Za-z0-9_]*")
  if(NOT symbols MATCHES "${plain}")
    message(FATAL_ERROR "kv::${kernel} is not in ${LIBRARY}")
  endif()
  if(symbols MATCHES "${plain}\\.avx2")
    set(cloned TRUE)
  else()
    set(cloned FALSE)
  endif()
  if(TSAN AND cloned)
    message(FATAL_ERROR "kv::${kernel} has an AVX2 clone in the ThreadSanitizer build")
  elseif(NOT TSAN AND NOT cloned)
    message(FATAL_ERROR "kv::${kernel} has no AVX2 clone")
  endif()
endforeach()
message(STATUS "Row kernels: ${kernels}, clones as the build wants them")
