/* wave_fade.c - an ADPCM WAVE file decoded to PCM through the Audio
 * Compression Manager and played, while the speakers' volume fades out on the
 * library's fade thread (and is put back afterwards). Prints the decoded
 * sample count and the volume the fade left; exit code 0 when the PCM is the
 * size of the file's whole ADPCM blocks and the fade reached its target.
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
 * wave output device or mixer plays or fades nothing. 0 when a fade did not
 * end at its target. */
static int PlayWithFade(WAVEFORMATEX* pcm, void* samples, DWORD bytes) {
  HWAVEOUT out;
  if (waveOutOpen(&out, WAVE_MAPPER, pcm, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    puts("no wave output device: not played");
    return 1;
  }
  WAVEHDR header = {0};
  header.lpData = (LPSTR)samples;
  header.dwBufferLength = bytes;
  waveOutPrepareHeader(out, &header, sizeof header);
  waveOutWrite(out, &header, sizeof header);

  MIXERCONTROLDETAILS_UNSIGNED volume = {0};
  MixerControlRef control = {0};
  int faded = 1;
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
    /* Level 0 of the range is the value 0, read back once the fade ended. */
    MIXERCONTROLDETAILS_UNSIGNED now = {1};
    faded = mixer_ValueFadeBegin(&fade) != NULL && mixer_ValueFadeWait(20) &&
            mixer_MixCntlParam(control, sizeof now, &now, 0) && now.dwValue == 0;
    mixer_ValueFadeEnd();
    printf("volume faded from %lu to %lu\n", (unsigned long)volume.dwValue,
           (unsigned long)now.dwValue);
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
  return faded;
}

int main(int argc, char** argv) {
  const char* name = argc > 1 ? argv[1] : "sound.wav";
  WaveFile wave = {0};
  /* ADPCM formats give their samples per block after the WAVEFORMATEX. */
  if (!wav_OpenWaveForFile(name, &wave, 1) || wave.format == NULL ||
      wave.format->cbSize < sizeof(WORD)) {
    fprintf(stderr, "wave_fade: %s is no ADPCM WAVE file\n", name);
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
  /* Whole source blocks decode: the PCM holds every sample of the data's
   * blocks, which may be more than the file's own count. */
  const DWORD perBlock = ((const IMAADPCMWAVEFORMAT*)wave.format)->wSamplesPerBlock;
  const DWORD blocks = wave.dataSize / wave.format->nBlockAlign;
  printf("decoded %lu sample frames of %lu blocks (the file holds %lu) of %u-bit PCM at %lu Hz\n",
         (unsigned long)(bytes / pcm.nBlockAlign), (unsigned long)blocks,
         (unsigned long)wave.sampleCount, pcm.wBitsPerSample, (unsigned long)pcm.nSamplesPerSec);
  const int faded = PlayWithFade(&pcm, samples, bytes);
  const int ok = bytes != 0 && bytes == blocks * perBlock * pcm.nBlockAlign && faded;
  free(samples);
  wav_CloseWaveForFile(&wave);
  return ok ? 0 : 1;
}
