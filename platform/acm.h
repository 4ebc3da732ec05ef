// msacm32 services used by the library: conversion streams and local drivers.
#pragma once
#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

namespace qx {

struct AcmApi {
  decltype(&::acmFormatSuggest) acmFormatSuggest;
  decltype(&::acmStreamOpen) acmStreamOpen;
  decltype(&::acmStreamSize) acmStreamSize;
  decltype(&::acmStreamPrepareHeader) acmStreamPrepareHeader;
  decltype(&::acmStreamConvert) acmStreamConvert;
  decltype(&::acmStreamUnprepareHeader) acmStreamUnprepareHeader;
  decltype(&::acmStreamClose) acmStreamClose;
  decltype(&::acmDriverAddA) acmDriverAddA;
  decltype(&::acmDriverRemove) acmDriverRemove;
};

extern AcmApi acm;

}  // namespace qx
