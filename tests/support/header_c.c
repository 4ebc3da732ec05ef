/* The public header must serve C hosts as well as C++ ones: this file only
 * has to compile, as C, with warnings as errors. */
#include "qx_utility.h"

int qx_header_c_check(void) {
  DibSurface surface = {0};
  return (int)sizeof surface + (int)sizeof(ParticleMatters) + (int)sizeof(SplineCurve);
}
