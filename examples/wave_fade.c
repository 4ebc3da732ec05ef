/* wave_fade.c - a compressed WAVE file decoded to PCM through the Audio
 * Compression Manager and played, while the speakers' volume fades out on the
 * library's fade thread (and is put back afterwards). Prints the decoded
 * sample count; exit code 0 when it covers every sample of the file.
 *
 *   i686-w64-mingw32-gcc wave_fade.c $(pkg-config --cflags --libs qx_utility) \
 *       -lwinmm -o wave_fade.exe
 *   wave_fade.exe sound.wav
 */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "qx_utility.h"

/* Plays the samples while the volume fades to nothing; a machine without a
 * wave output device or mixer plays or fades nothing. */
static void PlayWithFade(WAVEFORMATEX* pcm, void* samples, DWORD bytes) {
  HWAVEOUT out;
  if (waveOutOpen(&out, WAVE_MAPPER, pcm, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    puts("no wave output device: not played");
    return;
  }
  WAVEHDR header = {0};
  header.lpData = (LPSTR)samples;
  header.dwBufferLength = bytes;
  waveOutPrepareHeader(out, &header, sizeof header);
  waveOutWrite(out, &header, sizeof header);

  MIXERCONTROLDETAILS_UNSIGNED volume = {0};
  MixerControlRef control = {0};
  if (mixer_OpenDevice(NULL, 0)) {
    control = mixer_GetMixCntlInfo(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                                   QX_MIXER_DESTINATION_ITSELF, MIXERCONTROL_CONTROLTYPE_VOLUME);
  }
  if (control.control != NULL && mixer_MixCntlParam(control, sizeof volume, &volume, 0)) {
    const FadeRequest fade = {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                              QX_MIXER_DESTINATION_ITSELF,
                              MIXERCONTROL_CONTROLTYPE_VOLUME,
                              400,
                              0,
                              0};
    if (mixer_ValueFadeBegin(&fade) != NULL) {
      mixer_ValueFadeWait(20);
      mixer_ValueFadeEnd();
      puts("volume faded out");
    }
  } else {
    puts("no volume control: not faded");
  }

  /* The rest of the sound, at most two seconds more. */
  for (int waited = 0; !(header.dwFlags & WHDR_DONE) && waited < 2000; waited += 10) Sleep(10);
  waveOutReset(out);
  waveOutUnprepareHeader(out, &header, sizeof header);
  waveOutClose(out);
  if (control.control != NULL) mixer_MixCntlParam(control, sizeof volume, &volume, 1);
  mixer_CloseDevice();
  puts("played");
}

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "sound.wav";
  WaveFile wave = {0};
  if (!wav_OpenWaveForFile(name, &wave, 1) || wave.format == NULL) {
    fprintf(stderr, "wave_fade: %s is no WAVE file\n", name);
    return 1;
  }
  WAVEFORMATEX pcm;
  DWORD bytes = 0;
  if (!acm_BeginDecode(wave.format, wave.sampleCount, wave.dataSize, &pcm, &bytes)) {
    fprintf(stderr, "wave_fade: no codec for format %u\n", wave.format->wFormatTag);
    wav_CloseWaveForFile(&wave);
    return 1;
  }
  void* samples = malloc(bytes);
  const int decoded = samples != NULL && acm_Decode(wave.data, samples);
  acm_EndDecode();
  if (!decoded) {
    fprintf(stderr, "wave_fade: decoding failed\n");
    free(samples);
    wav_CloseWaveForFile(&wave);
    return 1;
  }
  /* Whole source blocks decode, so the count may pass the file's own. */
  const DWORD frames = bytes / pcm.nBlockAlign;
  printf("decoded %lu sample frames (the file holds %lu) of %u-bit PCM at %lu Hz\n",
         (unsigned long)frames, (unsigned long)wave.sampleCount, pcm.wBitsPerSample,
         (unsigned long)pcm.nSamplesPerSec);
  PlayWithFade(&pcm, samples, bytes);
  const int ok = frames >= wave.sampleCount && frames > 0;
  free(samples);
  wav_CloseWaveForFile(&wave);
  return ok ? 0 : 1;
}
