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
 *
 * Each function below states its contract: arguments, result, and what a
 * refusal looks like. Blitters and renderers return nothing: a call they
 * refuse (a null or empty record, a surface of the wrong depth, a rectangle
 * that clips away) draws nothing and changes nothing. No function raises an
 * exception, and none shows anything but the message boxes named at their
 * functions.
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

/* 1 on the NT family of Windows (GetVersionExA's platform id), else 0; 0 too
 * when the version cannot be had. */
int QX_API IsNT(void);
/* The processor's MMX bit (CPUID leaf 1, EDX bit 23): exactly 1 or 0. The
 * library records it once when it is attached to the process. */
int QX_API IsMMX(void);
/* allow != 0 lets the blitters use their MMX loops (the default), 0 forbids
 * them; the next blitter call obeys. Returns 1 when the loops were allowed
 * before this call, else 0; MMX loops run only where IsMMX is also 1. */
int QX_API SetUsageMMX(int allow);
/* Sends text plus a line feed to the debugger output (OutputDebugStringA).
 * A text longer than 2046 bytes is cut; a null text sends "(null)". Not for
 * two threads at once (one line buffer). */
void QX_API RegError(const char* text);

/* 1 when the named file can be opened (no access, no sharing), else 0: a
 * folder, a missing file or one held open exclusively elsewhere gives 0. */
int QX_API fl_IsExist(const char* name);
#ifdef _WIN32
/* The current position of an open file as a 64-bit value. Failure is not
 * reported: the low half then reads INVALID_SET_FILE_POINTER. */
unsigned long long QX_API fl_GetFilePointer(HANDLE file);
/* Moves an open file to position bytes from its start. The position crosses
 * the call as its low 32 bits, then its high 32 bits. Always returns 1; a
 * refused move is not reported. */
int QX_API fl_SetFilePointer(HANDLE file, LONGLONG position);
#endif
/* Reads key of section from the INI file and stores atoi of its text in
 * *value: returns 1 when a text was read (an absent key reads the default
 * "none" and stores 0), 0 for an empty value or a null value pointer, and
 * then *value is left as it was. */
int QX_API GetPrivateProfileNumber(const char* section, const char* key, int* value,
                                   const char* iniFile);
/* Writes value in decimal ("-15") as key of section in the INI file; returns
 * what WritePrivateProfileStringA returned (nonzero written, 0 failed). */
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

/* Colour-table entries of a DIB header: biClrUsed when nonzero, else 2, 16
 * or 256 for 1, 4 or 8 bits and 0 for any other bit count. */
WORD QX_API NumOfPalletColors(const BITMAPINFOHEADER* header);
/* Bytes of one pixel row: (biWidth x biPlanes x biBitCount + 31) / 8 with the
 * low two bits cleared (24-bit, 10 pixels: 32). */
int QX_API BytesPerLine(const BITMAPINFOHEADER* header);
/* Reads a bottom-up BMP file into heap memory (bitmap and dc stay null): 1
 * loaded. 0 when the file does not open (the record is left as it was), or
 * for a file without the "BM" mark and zero reserved words, with a negative
 * height, or shorter than its headers promise (the record is all zero). The
 * record is overwritten, not released: release it first. */
int QX_API LoadBitmapData(const char* path, DibSurface* surface);
/* Writes a loaded record as a BMP file: its file header as it stands, the
 * 40-byte header, the colour table and the pixel rows. 1 written; 0, and no
 * file made, for a record without the "BM" mark (an all-zero one) or a file
 * that does not open. */
int QX_API SaveBitmapData(const char* path, const DibSurface* surface);
#ifdef _WIN32
/* Loads name as a bitmap resource of the process's executable, else as a
 * BMP file, as a DIB section. The handle is the caller's (DeleteObject);
 * null when neither loads. */
HBITMAP QX_API LoadBitmapImage(const char* name);
/* Makes a DIB-section record (with a memory DC compatible with dc) from a
 * whole BMP file image in memory, which the caller vouches for. 1 made; 0
 * with an all-zero record for an image without the "BM" mark, of no pixels,
 * or when GDI makes no section (then a message box "Error" shows the system's
 * text for the failure). */
int QX_API LoadDIBSectionIndirect(HDC dc, const void* image, DibSurface* surface);
/* As LoadDIBSectionIndirect, from a BMP file. 0 when the file does not open
 * (the record is left as it was); a file shorter than its headers promise is
 * refused with an all-zero record. */
int QX_API LoadDIBSection(HDC dc, const char* path, DibSurface* surface);
/* Makes an empty work surface: a DIB section of width x height at bitCount
 * bits, colors (2, 16 or 256 entries for 1, 4 or 8 bits) copied into its
 * table when not null, a memory DC compatible with dc, and a file header
 * that SaveBitmapData writes as a valid BMP file. The pixels are not cleared.
 * 1 made; 0 when memory or GDI fails (all-zero record, no message box). */
int QX_API BufferDIBSection(HDC dc, int width, int height, int bitCount, const RGBQUAD* colors,
                            DibSurface* surface);
/* Reads the header and colour table of a BMP file into a new heap block and
 * stores its address in *info: 1 read; 0 for a file that does not open or
 * lacks the "BM" mark or ends inside its header or table, and *info is then
 * unchanged. No function releases the block. */
int QX_API LoadBitmapInfo(const char* path, BITMAPINFO** info);
#endif
/* Releases whatever a load or make put in the record (DC, then bitmap, heap
 * pixels, info) and zeroes it. Always 0; an all-zero record is left alone, so
 * releasing twice is harmless. */
int QX_API DeleteBitmapData(DibSurface* surface);

/* ---- Pixel compositing (blit/) ----------------------------------------- */

/* Every blitter takes a destination rectangle (x, y, width, height) and an
 * origin in each other surface; it clips them together, so every surface
 * keeps contributing the pixel it would have without clipping, and draws
 * nothing when the rectangle clips away. Unless stated otherwise the
 * destination must be 24-bit and a wrong depth draws nothing. */

/* Copies a source rectangle. Where the MMX loops run (IsMMX 1, not forbidden
 * by SetUsageMMX) both surfaces must be 24-bit, else nothing is drawn;
 * otherwise the copy is GDI's BitBlt between the records' DCs, which clips
 * and converts depths. */
void QX_API FastBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src, int srcX,
                    int srcY);

/* Blends and mask transitions */

/* Mixes two sources: alpha (0..256) is the share of the second (0 gives the
 * first exactly, 256 the second). Both sources 24-bit, or both 8-bit with
 * their own colour tables; any other pair draws nothing. With the MMX loops,
 * alpha 255 copies the second source; the plain loop mixes by 255/256. */
void QX_API AlphaBlendBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* first,
                          int firstX, int firstY, DibSurface* second, int secondX, int secondY,
                          int alpha);
/* Mixes a COLORREF into a rectangle: alpha is the share of the colour, 0
 * leaves the surface as it is, 256 paints the colour. Alpha outside 0..256 is
 * held to that range. */
void QX_API FillAlpha(DibSurface* dst, int x, int y, int width, int height, COLORREF colour,
                      int alpha);
/* Adds the low 8 bits of value to bytesPerRow bytes of each row, saturating at
 * 255; not clipped, and refused if the run reaches outside the pixel rows. */
void QX_API AddColorValue(DibSurface* surface, int x, int y, int bytesPerRow, int rows, int value);
/* Blends the source (24-bit, or 8-bit through its colour table) in through a
 * mask of weights 0..255: an 8-bit mask's index, or a 24-bit mask's bytes
 * (the plain loop weights all channels by blue, the MMX loop each channel by
 * its own byte). Weight 0 keeps the destination. A mask of another depth is
 * stepped 3 bytes a pixel; a call whose steps would pass the mask's pixel
 * rows draws nothing. */
void QX_API MaskAlphaBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                         int srcX, int srcY, DibSurface* mask, int maskX, int maskY);
/* As MaskAlphaBlt, every weight scaled by level (0..256, held there; 0 or
 * less draws nothing). */
void QX_API MaskAlphaBlt2(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                          int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int level);
/* One frame of a masked cross-fade: a pixel with mask byte m is the start
 * image until time m, mixes toward the end image by (time - m) / 256 and is
 * the end image from m + 256; time 511 gives the end image everywhere. Start
 * and end both 24-bit or both 8-bit (through their tables), else nothing is
 * drawn; the mask is read as for MaskAlphaBlt. */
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
 * (alpha 256, ColorKeyBlt) or mixed toward by alpha / 256. Alpha 0 draws
 * nothing; a source of neither 24 nor 8 bits draws nothing. */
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
 * saturation outright when `absolute` is nonzero; hue 0.0 skips this stage),
 * then raises (saturation 0..1) or lowers (-1..0) the saturation; a channel
 * already at 0 or 255 keeps a pixel from being raised. `brightness` has no
 * effect. The host's x87 precision setting is kept. */
void QX_API ReviseHSB(DibSurface* surface, int x, int y, int width, int height, double hue,
                      double saturation, double brightness, int absolute);

/* ---- Text and shapes (draw/) ------------------------------------------- */

/* Glyphs and text */

#ifdef _WIN32
/* Draws one character of the font selected into dst->dc, in its text colour,
 * with (x, y) the top-left of the character cell. code is a single byte or a
 * double-byte code (lead byte in bits 8..15); format is GGO_BITMAP or one of
 * the GGO_GRAY*_BITMAP formats (a refused grey format falls back to
 * GGO_BITMAP; any other format draws nothing). Only metrics->tmAscent is
 * read; dst must be 24-bit. Returns 1 when the glyph was painted; 0 when
 * nothing was drawn (a glyph without ink such as a space, no memory, a glyph
 * wholly outside dst); GDI_ERROR when no glyph could be had (no font, no
 * device context). */
int QX_API OutlineBlt(DibSurface* dst, int x, int y, UINT code, UINT format,
                      const TEXTMETRICA* metrics);
/* Draws text in the ANSI code page (length bytes, -1 for NUL-terminated;
 * double-byte characters as one) with the font and colour selected into
 * dst->dc, from rect->left, rect->top, character by character (OutlineBlt).
 * DT_WORDBREAK in format breaks lines at line feeds (LF or CR LF) and before
 * a character that would end past rect->right; without it every byte is
 * drawn on one line. Drawing stops before a line that would pass
 * rect->bottom. Returns the height used: the lines' heights and spacing, the
 * font's tmHeight for an empty text, 0 for a null rect or when no font can be
 * had. A character whose glyph cannot be had is skipped, the pen still moving
 * on. DrawOutlineText2 adds charSpacing after every character and
 * lineSpacing at every line break. */
int QX_API DrawOutlineText(DibSurface* dst, const char* text, int length, const RECT* rect,
                           UINT format);
int QX_API DrawOutlineText2(DibSurface* dst, const char* text, int length, const RECT* rect,
                            UINT format, int charSpacing, int lineSpacing);
#endif

/* Ellipses */

/* Fill the ellipse inscribed in the box (x, y, width, height) of dest with a
 * colour, or with the pixels of source's box at (sourceX, sourceY); the box
 * is cut to dest. A mask (may be null; 24-bit, blue byte = weight, 0 keeps
 * the pixel) is read from its box at (maskX, maskY); strength runs from 0
 * (no change) to 256 (full). A box less than 2 pixels wide or high fills
 * nothing; a surface that is not 24-bit, or null where required, draws
 * nothing, and so does a pixel whose bytes would lie outside a surface. */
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

/* Sets the four motion conditions shared by every set: drifts added to the
 * velocities, accelerations (y, then x) scaled by each set's accelScale.
 * reseed != 0 also seeds the C runtime's generator from the clock. */
void QX_API ptc_SetCondition(double driftX, double driftY, double accelY, double accelX,
                             int reseed);
/* Replaces the set's particle array by newCount dead particles; returns the
 * set, or null when the array cannot be had, and the set is then freed. A
 * null set gives null. */
ParticleMatters* QX_API ptc_ReAllocMatters(ParticleMatters* set, int newCount);
/* Frees a set and its particles; a null set is accepted. */
void QX_API ptc_DeleteParticleMatters(ParticleMatters* set);
/* The emission step of one frame: brings dead particles to life at their
 * birth points, within the set's emission cap (PTC_EMIT_ALL, PTC_EMIT_RAMP)
 * and emitPercent chance. elapsedMs 0 or a null set does nothing. */
void QX_API ptc_Create(unsigned elapsedMs, ParticleMatters* set);
/* The motion step of one frame: moves every live particle by elapsedMs
 * (velocity kicks, conditions), takes life from it and shrinks it. Returns 1
 * when at least one particle was alive when the step began, else 0 (also for
 * a null set). */
int QX_API ptc_Move(unsigned elapsedMs, ParticleMatters* set);
/* Lays out the particles' homes over the rectangle: all at its centre
 * (PTC_LAYOUT_CENTRE), or a grid of 2 x sizeStart blocks from the top-left
 * (PTC_LAYOUT_TOP) or bottom-left (PTC_LAYOUT_BOTTOM). A null set does
 * nothing. */
void QX_API ptc_AutoPos(ParticleMatters* set, int left, int top, int right, int bottom);
/* Moves the emitter point (PTC_USER_POS); particles born later start there. */
void QX_API ptc_UserPos(ParticleMatters* set, int x, int y);

/* A point set of count particles, all dead, born at (x, y) (PTC_USER_POS is
 * added to flags); the other arguments fill the fields of the same names.
 * Null when memory runs out, with nothing left allocated. Freed by
 * ptc_DeleteParticleMatters. */
ParticleMatters* QX_API ptc_CreatePowder(unsigned flags, unsigned rebirthLimit, int x, int y,
                                         int count, int sizeStart, int sizeEnd, int life,
                                         int decayBase, int speed, double direction, int spread,
                                         double accelScale, int scatter, unsigned emitPercent,
                                         unsigned decayRandom, int speedRandom, unsigned jitterX,
                                         unsigned jitterY);
/* A block set: the rectangle cut into blocks of 2 x blockHalfSize pixels, one
 * dead particle per block (area over block area, rounded half up; PTC_BLOCKS
 * added to flags), homes laid out by ptc_AutoPos, so flags normally holds
 * PTC_LAYOUT_TOP or PTC_LAYOUT_BOTTOM. Null for a half-size of 0, a block
 * count that does not fit, or when memory runs out. */
ParticleMatters* QX_API ptc_CreateBltPowder(unsigned flags, unsigned rebirthLimit, int left,
                                            int top, int right, int bottom, int maxAlive,
                                            int blockHalfSize, int sizeEnd, int life, int decayBase,
                                            int speed, double direction, int spread,
                                            double accelScale, int scatter, unsigned emitPercent,
                                            unsigned decayRandom, int speedRandom, unsigned jitterX,
                                            unsigned jitterY);
/* Draw every live particle as a disc of radius size at its position through
 * ColorEllipse (a colour) or ImageEllipse (the source's pixels, each surface
 * offset by its Dx, Dy), with the optional mask. fade != 0 draws at the
 * particle's remaining life as strength; fade 0 gives ColorEllipse strength 0
 * (no change) and ImageEllipse full strength. A null set or surface draws
 * nothing. */
void QX_API ptc_RenderColorParticle(DibSurface* dest, ParticleMatters* set, COLORREF colour,
                                    DibSurface* mask, int fade);
void QX_API ptc_RenderImageParticle(ParticleMatters* set, DibSurface* dest, int destDx, int destDy,
                                    DibSurface* source, int sourceDx, int sourceDy,
                                    DibSurface* mask, int maskDx, int maskDy, int fade);
/* Copies from blockSource into dest (FastBlt, same place) the 2 x sizeStart
 * block around the home of every particle whose emitCount is below
 * rebirthLimit: with rebirthLimit 1 the blocks that have not flown off yet,
 * with rebirthLimit 0 none. A null set does nothing. */
void QX_API ptc_BlockBlt(ParticleMatters* set, DibSurface* dest, DibSurface* blockSource);
/* One whole frame: ptc_Move, ptc_Create, ptc_BlockBlt (when blockSource is
 * not null), then the colour or image renderer with fade on. A null dest or
 * source draws no particles; the set still moves. */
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

/* Allocates the knot and coefficient arrays for segmentCount segments (a
 * record in use is released first); the host then writes knotX and knotY.
 * 1 done; 0 with an all-zero record when memory runs out, for fewer than one
 * segment, or for a null curve. */
int QX_API InitSpline(SplineCurve* curve, int segmentCount);
/* Frees the arrays and zeroes the record; a null curve is accepted. */
void QX_API DeleteSpline(SplineCurve* curve);
/* Solves the natural spline through the knots (single precision), filling
 * the coefficients; knotX must increase (equal neighbours count as 0.00001
 * apart). A null or empty curve, or no working memory, leaves the
 * coefficients as they were. */
void QX_API BuildSpline(SplineCurve* curve);
/* The curve's value at t, extending the end segments beyond the knots; 0 for
 * a null or empty curve or a t in no segment (knots not increasing). */
float QX_API CalcSpline(SplineCurve* curve, float t);

/* ---- Audio (audio/) ---------------------------------------------------- */

/* ---- Media devices (media/) -------------------------------------------- */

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
