/* qx_utility.h - the public interface of qx_utility.dll.
 *
 * Plain C functions with C linkage and the cdecl convention, exported by their
 * undecorated names. Records that cross the boundary are declared here with
 * their 32-bit layouts; the host allocates them and the library fills them.
 *
 * Coordinates are pixels, x to the right and y downward from the top-left
 * corner of a surface, although the pixel rows of a surface are stored
 * bottom-up. Pixels are blue-green-red byte triples, rows padded to 4 bytes.
 * Colours passed as arguments are COLORREF values (red in the low byte).
 * Weights run from 0 to 256 (256 = full weight); masks give 0 to 255.
 */
#ifndef QX_UTILITY_H
#define QX_UTILITY_H

#include <stddef.h>

#ifdef _WIN32
#include <windows.h>
#define QX_API __cdecl
#else
#include "qx_native_types.h"
#define QX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Library frame (frame/) -------------------------------------------- */

int QX_API IsNT(void);
int QX_API IsMMX(void);
int QX_API SetUsageMMX(int allow);
void QX_API RegError(const char* text);

int QX_API fl_IsExist(const char* name);
#ifdef _WIN32
unsigned long long QX_API fl_GetFilePointer(HANDLE file);
/* The position crosses the call as its low 32 bits, then its high 32 bits. */
int QX_API fl_SetFilePointer(HANDLE file, LONGLONG position);
#endif
int QX_API GetPrivateProfileNumber(const char* section, const char* key, int* value,
                                   const char* iniFile);
BOOL QX_API WritePrivateProfileNumber(const char* section, const char* key, int value,
                                      const char* iniFile);

/* ---- Bitmap surfaces (bitmap/) ----------------------------------------- */

/* A device-independent bitmap: either all zero (empty) or loaded. Only the
 * library fills and releases it (DeleteBitmapData). */
typedef struct DibSurface {
  BITMAPFILEHEADER fileHeader; /* "BM" (19778) in every loaded record */
  BITMAPINFO* info;            /* library heap: 40-byte header + colour table */
  BYTE* pixels;                /* bottom-up rows, BytesPerLine each */
  HBITMAP bitmap;              /* DIB section owning pixels, or null */
  HDC dc;                      /* memory DC with bitmap selected, or null */
} DibSurface;

WORD QX_API NumOfPalletColors(const BITMAPINFOHEADER* header);
int QX_API BytesPerLine(const BITMAPINFOHEADER* header);
int QX_API LoadBitmapData(const char* path, DibSurface* surface);
int QX_API SaveBitmapData(const char* path, const DibSurface* surface);
#ifdef _WIN32
HBITMAP QX_API LoadBitmapImage(const char* name);
int QX_API LoadDIBSectionIndirect(HDC dc, const void* image, DibSurface* surface);
int QX_API LoadDIBSection(HDC dc, const char* path, DibSurface* surface);
int QX_API BufferDIBSection(HDC dc, int width, int height, int bitCount, const RGBQUAD* colors,
                            DibSurface* surface);
int QX_API LoadBitmapInfo(const char* path, BITMAPINFO** info);
#endif
int QX_API DeleteBitmapData(DibSurface* surface);

/* ---- Pixel compositing (blit/) ----------------------------------------- */

void QX_API FastBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src, int srcX,
                    int srcY);

/* Blends and mask transitions */

/* Mixes two sources: alpha (0..256) is the share of the second. Both sources
 * 24-bit, or both 8-bit with their own colour tables. */
void QX_API AlphaBlendBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* first,
                          int firstX, int firstY, DibSurface* second, int secondX, int secondY,
                          int alpha);
/* Mixes a COLORREF into a rectangle: alpha (0..256, held there) is the share
 * of the colour. */
void QX_API FillAlpha(DibSurface* dst, int x, int y, int width, int height, COLORREF colour,
                      int alpha);
/* Adds the low 8 bits of value to bytesPerRow bytes of each row, saturating at
 * 255; not clipped, and refused if the run reaches outside the pixel rows. */
void QX_API AddColorValue(DibSurface* surface, int x, int y, int bytesPerRow, int rows, int value);
/* Blends the source in through a mask of weights 0..255 (8- or 24-bit). */
void QX_API MaskAlphaBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                         int srcX, int srcY, DibSurface* mask, int maskX, int maskY);
/* As MaskAlphaBlt, every weight scaled by level (0..256, held there; 0 or
 * less draws nothing). */
void QX_API MaskAlphaBlt2(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                          int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int level);
/* One frame of a masked cross-fade: a pixel with mask byte m leaves the start
 * image at time m and is the end image from m + 256; time 511 ends it. */
void QX_API MaskTimeAlphaBlt(DibSurface* dst, int x, int y, int width, int height,
                             DibSurface* start, int startX, int startY, DibSurface* end, int endX,
                             int endY, DibSurface* mask, int maskX, int maskY, int time);

/* Key masks, colour keys, scaling, hue/saturation/brightness */

/* Hard-edged wipes: the source shows where the mask byte is above the key's
 * low byte, or below the time; elsewhere the destination stays. The mask byte
 * is an 8-bit mask's index, or the first byte of a 3-byte step on a mask of
 * any other depth (a 24-bit mask's blue byte); a call whose 3-byte steps would
 * pass the end of the mask's pixel rows draws nothing. MaskKeyBlt2 blends the
 * shown pixels at level 1..255 (256 copies; 0 or less draws nothing, more than
 * 256 copies). The source is 24-bit, or 8-bit with its colour table, where an
 * index past the table keeps the destination. */
void QX_API MaskKeyBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                       int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int key);
void QX_API MaskKeyBlt2(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                        int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int key,
                        int level);
void QX_API MaskTimeKeyBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                           int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int time);

/* Colour-keyed copies: black source pixels (or 8-bit indices whose table entry
 * is black, or that lie past the table) are skipped; the rest are copied
 * (alpha 256, ColorKeyBlt) or mixed toward by alpha / 256. */
void QX_API ColorKeyBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                        int srcX, int srcY);
void QX_API ColorKeyBlt2(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                         int srcX, int srcY, int alpha);

/* Area-weighted scaling of a source rectangle into a destination rectangle,
 * both 24-bit. Not clipped: the caller keeps both rectangles inside their
 * surfaces. A rectangle with no area, or whose bytes would reach outside its
 * surface's pixel rows, draws nothing. */
void QX_API BilinearBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                        int srcX, int srcY, int srcWidth, int srcHeight);

/* Turns the hue of a clipped 24-bit rectangle by `hue` turns (or sets hue and
 * saturation outright when `absolute` is nonzero), then raises (saturation
 * > 0) or lowers (< 0) the saturation. `brightness` has no effect. */
void QX_API ReviseHSB(DibSurface* surface, int x, int y, int width, int height, double hue,
                      double saturation, double brightness, int absolute);

/* ---- Text and shapes (draw/) ------------------------------------------- */

/* Glyphs and text */

#ifdef _WIN32
/* Draws one character of the font selected into dst->dc, in its text colour,
 * with (x, y) the top-left of the character cell. code is a single byte or a
 * double-byte code (lead byte in bits 8..15); format is GGO_BITMAP or one of
 * the GGO_GRAY*_BITMAP formats. Only metrics->tmAscent is read. Returns 1
 * when the glyph was painted, 0 when nothing was drawn, GDI_ERROR when no
 * glyph could be had (no font, no device context). */
int QX_API OutlineBlt(DibSurface* dst, int x, int y, UINT code, UINT format,
                      const TEXTMETRICA* metrics);
/* Draws text (length bytes, -1 for NUL-terminated) from rect->left,
 * rect->top; DT_WORDBREAK in format breaks lines at line feeds and at
 * rect->right. Stops before a line that would pass rect->bottom. Returns the
 * height used. DrawOutlineText2 adds charSpacing after every character and
 * lineSpacing at every line break. */
int QX_API DrawOutlineText(DibSurface* dst, const char* text, int length, const RECT* rect,
                           UINT format);
int QX_API DrawOutlineText2(DibSurface* dst, const char* text, int length, const RECT* rect,
                            UINT format, int charSpacing, int lineSpacing);
#endif

/* Ellipses */

/* Fill the ellipse inscribed in the box (x, y, width, height) of dest with a
 * colour, or with the pixels of source's box at (sourceX, sourceY). A mask
 * (24-bit, blue byte = weight) is read from its box at (maskX, maskY);
 * strength runs from 0 to 256. */
void QX_API ColorEllipse(DibSurface* dest, int x, int y, int width, int height, COLORREF colour,
                         DibSurface* mask, int maskX, int maskY, int strength);
void QX_API ImageEllipse(DibSurface* dest, int x, int y, int width, int height, DibSurface* source,
                         int sourceX, int sourceY, DibSurface* mask, int maskX, int maskY,
                         int strength);

/* ---- Particles (particle/) --------------------------------------------- */

/* Behaviour flags of ParticleMatters.flags. */
#define PTC_USER_POS 0x001u      /* born at (emitX, emitY) */
#define PTC_BLOCKS 0x002u        /* a block set */
#define PTC_LAYOUT_CENTRE 0x004u /* every home at the centre of area */
#define PTC_LAYOUT_TOP 0x010u    /* block grid from the top-left, rows downward */
#define PTC_LAYOUT_BOTTOM 0x040u /* block grid from the bottom-left, rows upward */
#define PTC_EMIT_ALL 0x080u      /* emission cap = maxAlive at every step */
#define PTC_EMIT_RAMP 0x100u     /* emission cap rises by 1 at every step */
#define PTC_SCATTER_DIR 0x200u   /* birth offset along the launch direction */
#define PTC_SCATTER_X 0x400u     /* birth offset along x */
#define PTC_SCATTER_Y 0x800u     /* birth offset along y */

/* One particle. Alive while life > 0. */
typedef struct Particle {
  int size;           /* current radius in pixels */
  double x, y;        /* position, top-down image pixels */
  double vx, vy;      /* velocity, pixels per second */
  double life;        /* remaining life (a blend strength when drawn) */
  int decay;          /* life loss per second */
  int homeX, homeY;   /* birth point; for a block set the block's centre */
  unsigned emitCount; /* emissions so far (counted while rebirthLimit != 0) */
} Particle;

/* One particle set, made by ptc_CreatePowder or ptc_CreateBltPowder and
 * freed by ptc_DeleteParticleMatters. */
typedef struct ParticleMatters {
  int emitX, emitY;      /* emitter point for PTC_USER_POS */
  unsigned flags;        /* PTC_* */
  RECT area;             /* where block homes are laid out */
  int aliveCount;        /* live particles */
  int emitLimit;         /* cap on aliveCount that emission respects */
  unsigned rebirthLimit; /* emissions per particle; 0 = without limit */
  int count;             /* records in particles */
  int maxAlive;          /* ceiling of aliveCount and emitLimit */
  int sizeStart;         /* radius at birth; half-size of a block */
  int sizeEnd;           /* radius when life reaches 0 */
  int life;              /* life at birth */
  int decayBase;         /* least life loss per second */
  int speed;             /* launch speed, pixels per second */
  double direction;      /* launch bearing in degrees, 0 = up, 90 = right */
  int spread;            /* half-width of the launch fan in degrees */
  double accelScale;     /* factor on the library-wide accelerations */
  int scatter;           /* range of the random birth offset; 0 = none */
  unsigned emitPercent;  /* chance in percent of emitting an eligible particle */
  unsigned decayRandom;  /* random extra life loss, 0 to decayRandom */
  int speedRandom;       /* range of the random speed divisor */
  unsigned jitterX;      /* range of the per-step x velocity kick */
  unsigned jitterY;      /* range of the per-step y velocity kick */
  Particle* particles;   /* count records, owned by the set */
} ParticleMatters;

void QX_API ptc_SetCondition(double driftX, double driftY, double accelY, double accelX,
                             int reseed);
ParticleMatters* QX_API ptc_ReAllocMatters(ParticleMatters* set, int newCount);
void QX_API ptc_DeleteParticleMatters(ParticleMatters* set);
void QX_API ptc_Create(unsigned elapsedMs, ParticleMatters* set);
int QX_API ptc_Move(unsigned elapsedMs, ParticleMatters* set);
void QX_API ptc_AutoPos(ParticleMatters* set, int left, int top, int right, int bottom);
void QX_API ptc_UserPos(ParticleMatters* set, int x, int y);

ParticleMatters* QX_API ptc_CreatePowder(unsigned flags, unsigned rebirthLimit, int x, int y,
                                         int count, int sizeStart, int sizeEnd, int life,
                                         int decayBase, int speed, double direction, int spread,
                                         double accelScale, int scatter, unsigned emitPercent,
                                         unsigned decayRandom, int speedRandom, unsigned jitterX,
                                         unsigned jitterY);
ParticleMatters* QX_API ptc_CreateBltPowder(unsigned flags, unsigned rebirthLimit, int left,
                                            int top, int right, int bottom, int maxAlive,
                                            int blockHalfSize, int sizeEnd, int life, int decayBase,
                                            int speed, double direction, int spread,
                                            double accelScale, int scatter, unsigned emitPercent,
                                            unsigned decayRandom, int speedRandom, unsigned jitterX,
                                            unsigned jitterY);
void QX_API ptc_RenderColorParticle(DibSurface* dest, ParticleMatters* set, COLORREF colour,
                                    DibSurface* mask, int fade);
void QX_API ptc_RenderImageParticle(ParticleMatters* set, DibSurface* dest, int destDx, int destDy,
                                    DibSurface* source, int sourceDx, int sourceDy,
                                    DibSurface* mask, int maskDx, int maskDy, int fade);
void QX_API ptc_BlockBlt(ParticleMatters* set, DibSurface* dest, DibSurface* blockSource);
void QX_API ptc_ColorEraseParticle(unsigned elapsedMs, ParticleMatters* set, DibSurface* dest,
                                   COLORREF colour, DibSurface* mask, DibSurface* blockSource);
void QX_API ptc_ImageEraseParticle(unsigned elapsedMs, ParticleMatters* set, DibSurface* dest,
                                   DibSurface* source, DibSurface* mask, DibSurface* blockSource);

/* ---- Splines (spline/) ------------------------------------------------- */

/* A natural cubic spline through segmentCount + 1 knots. Host-owned; all zero
 * before its first InitSpline. */
typedef struct SplineCurve {
  int segmentCount; /* n segments, n + 1 knots */
  float* knotX;     /* n + 1 abscissae, increasing, written by the host */
  float* knotY;     /* n + 1 values, written by the host */
  float* coefB;     /* n first-order coefficients (BuildSpline) */
  float* coefC;     /* n second-order coefficients */
  float* coefD;     /* n third-order coefficients */
} SplineCurve;

int QX_API InitSpline(SplineCurve* curve, int segmentCount);
void QX_API DeleteSpline(SplineCurve* curve);
void QX_API BuildSpline(SplineCurve* curve);
float QX_API CalcSpline(SplineCurve* curve, float t);

/* ---- Audio (audio/) ---------------------------------------------------- */

/* ---- Media devices (media/) -------------------------------------------- */

#ifdef _WIN32
/* MIDI sequencer: one MIDI file at a time on the MCI sequencer device. Until
 * mid_OpenDevice succeeds, and again after mid_CloseDevice, every function but
 * mid_CreateMIDIMenu, mid_OpenDevice and mid_GetDeviceID sends nothing and
 * returns its "not open" value: -1 from mid_Pause, 0 from the others. Codes
 * passed on (DWORD results) are MCIERROR values, 0 for success. */

/* A new menu: "MIDI Mapper" with command firstId, a separator, then each MIDI
 * output device i by name with command firstId + 1 + i (a device whose
 * capabilities cannot be read is captioned "MIDI Output i"). The host owns the
 * menu. Null when an item could not be appended. */
HMENU QX_API mid_CreateMIDIMenu(UINT firstId);
/* Opens the file on the sequencer (alias "midi"), closing an open one first.
 * 1 opened, 0 refused. */
int QX_API mid_OpenDevice(const char* name);
/* Stops and closes the sequencer; the code of the close. */
DWORD QX_API mid_CloseDevice(void);
/* The code of the stop. */
DWORD QX_API mid_Stop(void);
/* Chooses the output port: a MIDI output device index or MCI_SEQ_MAPPER. While
 * playing the sequence is paused around the change and the result is that of
 * the resume (0 resumed, -1 refused); otherwise the code of the change. */
int QX_API mid_SetPort(DWORD port);
/* The port the sequencer reports; 0 when MCI refuses. */
DWORD QX_API mid_GetPort(void);
/* 1 playing (also paused, when countPaused is 1), 0 otherwise, -1 refused. */
int QX_API mid_IsPlaying(int countPaused);
/* Pauses (returns 1) or, when paused, resumes (returns 0); -1 refused. */
int QX_API mid_Pause(void);
/* Stops, then plays from where the sequencer stands; window (or null) gets
 * MM_MCINOTIFY when the play ends. Returns at once: 1 accepted, 0 refused. A
 * new play starts unpaused. */
int QX_API mid_Play(HWND window);
/* Stops and plays again with the last mid_Play's window. 1 accepted, 0 not. */
int QX_API mid_RePlay(void);
/* The open sequencer's MCI device ID, 0 when none. */
UINT QX_API mid_GetDeviceID(void);

/* CD audio: one drive at a time on the MCI cdaudio device, kept in the TMSF
 * time format (MCI_MAKE_TMSF: track in the lowest byte, then minutes, seconds,
 * frames). Until cd_OpenDevice succeeds, and again after cd_CloseDevice, every
 * function but cd_OpenDevice and cd_GetDeviceID sends nothing and returns its
 * "not open" value: 1 from cd_Tray; -1 from cd_Pause, cd_IsPausing and
 * cd_GetNumberOfTracks; 0 from the others. */

/* Opens the drive whose letter is the low byte of letter ('D' opens "D:"), or
 * the default CD audio device for 0, closing an open one first, and sets TMSF.
 * 1 open, 0 refused (nothing stays open). */
int QX_API cd_OpenDevice(int letter);
/* Stops and closes the device; the code of the close. */
DWORD QX_API cd_CloseDevice(void);
/* Copies the disc's identity text into buffer (size characters with the
 * terminator). 1 copied, or with a null buffer 1 at once; 0 refused. */
int QX_API cd_GetDiscID(char* buffer, DWORD size);
/* Stops, then plays from track at minutes:seconds (each its low 8 bits) to the
 * end; window (or null) gets MM_MCINOTIFY when the play ends. Returns at once:
 * 1 accepted, 0 refused. A new play starts unpaused. */
int QX_API cd_Play(HWND window, int track, int minutes, int seconds);
/* As cd_Play, from one TMSF position up to another. */
int QX_API cd_PlayEx(HWND window, DWORD from, DWORD to);
/* Stops and repeats the last play request; before any, plays from the current
 * position to the end. 1 accepted, 0 refused. */
int QX_API cd_RePlay(void);
/* The code of the stop. */
DWORD QX_API cd_Stop(void);
/* Pauses (returns 1) or, when paused, resumes (returns 0); -1 refused. */
int QX_API cd_Pause(void);
/* The number of tracks; -1 refused. */
int QX_API cd_GetNumberOfTracks(void);
/* 1 playing (also paused, when countPaused is 1), 0 otherwise, -1 refused. */
int QX_API cd_IsPlaying(int countPaused);
/* 1 paused, 0 otherwise, -1 refused. */
int QX_API cd_IsPausing(void);
/* 1 a disc is in the drive, 0 none, -1 refused. */
int QX_API cd_IsMediaPresent(void);
/* The length of a track, or of the whole disc for track 9999, as minutes and
 * seconds (frames dropped). 1 stored, -1 refused (nothing stored). */
int QX_API cd_GetLength(int track, BYTE* minutes, BYTE* seconds);
/* The current position: with a track output, the track and the time within
 * it; with a null track, the time from the start of the disc. 1 stored, -1
 * refused (nothing stored). */
int QX_API cd_GetPosition(BYTE* track, BYTE* minutes, BYTE* seconds);
/* Opens (nonzero) or closes (0) the tray, without waiting. 1 accepted, 0
 * refused. */
int QX_API cd_Tray(int open);
/* The open device's MCI device ID, 0 when none. */
UINT QX_API cd_GetDeviceID(void);

/* AVI files with sound through the MCI digital-video device, in a child window
 * that MCI creates inside a host window. One file and one file-less
 * "avivideo" device per process. MCIERROR results are MCI's own (0 = done). */

/* Opens the "avivideo" device without a file, so the driver stays loaded.
 * 1 when it opened, else 0. A second call opens another instance and keeps
 * only the new one. */
int QX_API mci_AVIDeviceOpen(void);
/* Closes that device: the MCIERROR of the close, or 0 when it was not open. */
MCIERROR QX_API mci_AVIDeviceClose(void);
/* Closes any open file, opens `name` into a child window of `parent` at x, y of
 * its client area, shows it and sets the time format for positions
 * (MCI_FORMAT_FRAMES, MCI_FORMAT_MILLISECONDS, ...); the parent is repainted
 * without erasing. 1 when all of that succeeded; 0 when the open failed
 * (nothing open) or the time format was refused (the file stays open). */
int QX_API mci_AVIOpenFile(HWND parent, const char* name, int x, int y, DWORD timeFormat);
/* Stops and closes the file and repaints `parent` with erasing: the BOOL of
 * UpdateWindow, or 0 when no file was open. mci_AVIGetID keeps the old ID. */
BOOL QX_API mci_AVICloseFile(HWND parent);
/* Moves the video window to x, y of the parent's client area: the BOOL of
 * SetWindowPos, or 0 when no file is open. */
BOOL QX_API mci_AVIWinPosition(int x, int y);
/* Shows or hides the video window (SW_SHOW, SW_HIDE, ...): MCI's answer. */
MCIERROR QX_API mci_AVIWinShow(int showCommand);
/* Plays the whole file (stopping first) and returns at once; MCI posts
 * MM_MCINOTIFY to `notify` (passed as its low 16 bits; 0 when null) when play
 * ends. Nonzero `fullScreen` / `repeat` add those play options. MCI's answer. */
MCIERROR QX_API mci_AVIPlay(HWND notify, int fullScreen, int repeat);
/* As mci_AVIPlay, from `from` to `to` in the file's time format. */
MCIERROR QX_API mci_AVIPlayArea(HWND notify, DWORD from, DWORD to, int fullScreen, int repeat);
/* 1 while the file's mode is MCI_MODE_PLAY, else 0 (also when MCI refused);
 * a non-null `notify` is told when the query is done. */
int QX_API mci_AVIsPlay(HWND notify);
/* Stops a play or pause: MCI's answer, or 0 when nothing was playing or paused
 * (then nothing is sent). */
MCIERROR QX_API mci_AVIStop(void);
/* Pauses, or resumes when paused: the new state (1 paused, 0 resumed), or -1
 * when no file is open or no play was requested. */
int QX_API mci_AVIPause(void);
/* Stops, then seeks with the caller's MCI_SEEK flags (MCI_TO | MCI_WAIT with
 * `to`, or MCI_SEEK_TO_START ...). `ignored` has no effect. MCI's answer, or 0
 * when no file is open. */
MCIERROR QX_API mci_AVISeek(DWORD ignored, DWORD flags, DWORD to);
/* Steps `frames` frames without stopping: MCI's answer, or 0 when no file is
 * open. `ignored` has no effect. */
MCIERROR QX_API mci_AVIStep(DWORD ignored, DWORD frames);
/* The device ID of the last file opened (kept after it is closed). */
MCIDEVICEID QX_API mci_AVIGetID(void);

/* The video stream of an AVI file, decoded frame by frame on a worker thread
 * and painted at its own size into the top-left corner of `window`, on time
 * (late frames are dropped). No sound. A playback still on is stopped first.
 * 1 when the thread started (a file that cannot be played gives a thread that
 * ends at once); 0 only when no thread could be made. The window must live
 * until AVIThreadStop has returned. */
int QX_API AVIThreadPlayFile(HWND window, const char* name);
/* Ends the playback: waits for the thread, pauses 50 ms and releases it. After
 * it returns nothing more is painted. Does nothing when no playback is on. */
void QX_API AVIThreadStop(void);
/* 1 from AVIThreadPlayFile until AVIThreadStop (also after the last frame). */
int QX_API AVIThreadIsPlay(void);
#endif

/* ---- Desktop utilities (desktop/) -------------------------------------- */

#ifdef __cplusplus
}
#endif

#if defined(__cplusplus) && defined(__i386__)
static_assert(sizeof(BITMAPFILEHEADER) == 14, "BITMAPFILEHEADER is packed");
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER");
static_assert(offsetof(DibSurface, info) == 16, "DibSurface.info");
static_assert(offsetof(DibSurface, pixels) == 20, "DibSurface.pixels");
static_assert(offsetof(DibSurface, bitmap) == 24, "DibSurface.bitmap");
static_assert(offsetof(DibSurface, dc) == 28, "DibSurface.dc");
static_assert(sizeof(DibSurface) == 32, "DibSurface");
/* draw: glyphs and text */
#ifdef _WIN32
static_assert(sizeof(TEXTMETRICA) == 56, "TEXTMETRICA");
static_assert(offsetof(TEXTMETRICA, tmAscent) == 4, "TEXTMETRICA.tmAscent");
static_assert(sizeof(RECT) == 16, "RECT");
#endif
/* Particles and splines */
static_assert(offsetof(Particle, x) == 8, "Particle.x");
static_assert(offsetof(Particle, life) == 40, "Particle.life");
static_assert(offsetof(Particle, decay) == 48, "Particle.decay");
static_assert(offsetof(Particle, emitCount) == 60, "Particle.emitCount");
static_assert(sizeof(Particle) == 64, "Particle");
static_assert(offsetof(ParticleMatters, area) == 12, "ParticleMatters.area");
static_assert(offsetof(ParticleMatters, aliveCount) == 28, "ParticleMatters.aliveCount");
static_assert(offsetof(ParticleMatters, speed) == 64, "ParticleMatters.speed");
static_assert(offsetof(ParticleMatters, direction) == 72, "ParticleMatters.direction");
static_assert(offsetof(ParticleMatters, spread) == 80, "ParticleMatters.spread");
static_assert(offsetof(ParticleMatters, accelScale) == 88, "ParticleMatters.accelScale");
static_assert(offsetof(ParticleMatters, scatter) == 96, "ParticleMatters.scatter");
static_assert(offsetof(ParticleMatters, jitterY) == 116, "ParticleMatters.jitterY");
static_assert(offsetof(ParticleMatters, particles) == 120, "ParticleMatters.particles");
static_assert(sizeof(ParticleMatters) == 128, "ParticleMatters");
static_assert(offsetof(SplineCurve, knotX) == 4, "SplineCurve.knotX");
static_assert(offsetof(SplineCurve, coefD) == 20, "SplineCurve.coefD");
static_assert(sizeof(SplineCurve) == 24, "SplineCurve");
#endif

#endif
