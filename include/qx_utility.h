/** @file qx_utility.h
 * @brief The public interface of qx_utility.dll.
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
 *
 * Floating point: the library masks every floating-point exception (x87 and
 * SSE) for its own arithmetic and leaves the host's settings as it found
 * them: the x87 control word, MXCSR, and no exception flag of its own left
 * pending. Hosts that unmask exceptions (Pascal runtimes do) get the results
 * masked arithmetic gives: an overflow gives an infinity, not a trap. The
 * arithmetic runs in the host's x87 precision and rounding unless a function
 * says otherwise.
 */
#ifndef QX_UTILITY_H
#define QX_UTILITY_H

#include <stddef.h>

#ifdef _WIN32
#include <windows.h>
#include <imm.h>
#define QX_API __cdecl
#else
#include "qx_native_types.h"
#define QX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** @defgroup frame Library frame
 * @{ */

/** 1 on the NT family of Windows (GetVersionExA's platform id), else 0; 0 too
 * when the version cannot be had.
 * @return 1 on the NT family, else 0 */
int QX_API IsNT(void);
/** The processor's MMX bit (CPUID leaf 1, EDX bit 23): exactly 1 or 0. The
 * library records it once when it is attached to the process.
 * @return 1 with MMX, else 0 */
int QX_API IsMMX(void);
/** allow != 0 lets the blitters use their MMX loops (the default), 0 forbids
 * them; the next blitter call obeys. Returns 1 when the loops were allowed
 * before this call, else 0; MMX loops run only where IsMMX is also 1.
 * @param allow nonzero allows the MMX loops, 0 forbids them
 * @return 1 when the loops were allowed before, else 0 */
int QX_API SetUsageMMX(int allow);
/** Sends text plus a line feed to the debugger output (OutputDebugStringA).
 * A text longer than 2046 bytes is cut; a null text sends "(null)". Not for
 * two threads at once (one line buffer).
 * @param text the line to send, or null */
void QX_API RegError(const char* text);

/** 1 when the named file can be opened (no access, no sharing), else 0: a
 * folder, a missing file or one held open exclusively elsewhere gives 0.
 * @param name path of the file
 * @return 1 when the file opens, else 0 */
int QX_API fl_IsExist(const char* name);
#ifdef _WIN32
/** The current position of an open file as a 64-bit value. Failure is not
 * reported: the low half then reads INVALID_SET_FILE_POINTER.
 * @param file an open file handle
 * @return the position in bytes */
unsigned long long QX_API fl_GetFilePointer(HANDLE file);
/** Moves an open file to position bytes from its start. The position crosses
 * the call as its low 32 bits, then its high 32 bits. Always returns 1; a
 * refused move is not reported.
 * @param file an open file handle
 * @param position new position in bytes from the start
 * @return 1 */
int QX_API fl_SetFilePointer(HANDLE file, LONGLONG position);
#endif
/** Reads key of section from the INI file and stores atoi of its text in
 * *value: returns 1 when a text was read (an absent key reads the default
 * "none" and stores 0), 0 for an empty value or a null value pointer, and
 * then *value is left as it was.
 * @param section INI section name
 * @param key key in the section
 * @param value receives the number
 * @param iniFile path of the INI file
 * @return 1 when a text was read, else 0 */
int QX_API GetPrivateProfileNumber(const char* section, const char* key, int* value,
                                   const char* iniFile);
/** Writes value in decimal ("-15") as key of section in the INI file; returns
 * what WritePrivateProfileStringA returned (nonzero written, 0 failed).
 * @param section INI section name
 * @param key key in the section
 * @param value the number written
 * @param iniFile path of the INI file
 * @return nonzero written, 0 failed */
BOOL QX_API WritePrivateProfileNumber(const char* section, const char* key, int value,
                                      const char* iniFile);

/** @} */

/** @defgroup bitmap Bitmap surfaces
 * @{ */

/** A device-independent bitmap: either all zero (empty) or loaded. Only the
 * library fills and releases it (DeleteBitmapData).
 * 32 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct DibSurface {
  BITMAPFILEHEADER fileHeader; /**< "BM" (19778) in every loaded record */
  BITMAPINFO* info;            /**< heap: 40-byte header, BI_BITFIELDS masks, colour table */
  BYTE* pixels;                /**< bottom-up rows, BytesPerLine each */
  HBITMAP bitmap;              /**< DIB section owning pixels, or null */
  HDC dc;                      /**< memory DC with bitmap selected, or null */
} DibSurface;

/** Colour-table entries of a DIB header: biClrUsed when nonzero, else 2, 16
 * or 256 for 1, 4 or 8 bits and 0 for any other bit count; 0 for a null
 * header.
 * @param header a DIB header (40-byte BITMAPINFOHEADER), or null
 * @return colour-table entries */
WORD QX_API NumOfPalletColors(const BITMAPINFOHEADER* header);
/** Bytes of one pixel row: (biWidth x biPlanes x biBitCount + 31) / 8 with the
 * low two bits cleared (24-bit, 10 pixels: 32); 0 for a null header.
 * @param header a DIB header (40-byte BITMAPINFOHEADER), or null
 * @return bytes of one row */
int QX_API BytesPerLine(const BITMAPINFOHEADER* header);
/** Reads a bottom-up BMP file into heap memory (bitmap and dc stay null): 1
 * loaded. The record's info is the 40-byte header (a header of 41 to 124
 * bytes cut to 40, biSize 40), the three colour masks of a BI_BITFIELDS header
 * (its bytes 40..51, or the 12 bytes after a 40-byte header) and the colour
 * table, read from where the file has them; the rows come from bfOffBits, or
 * with 0 straight after the table. A file
 * shorter than its headers promise loads, the colour-table and pixel bytes it
 * lacks zero. 0 when the file does not open (the record is left as it was), or
 * for a file without its 54 header bytes, without the "BM" mark and zero
 * reserved words, with a negative height, an OS/2 (12-byte) header or
 * compressed rows (RLE; BI_BITFIELDS loads) (the record is all zero). The
 * record is overwritten, not released: release it first.
 * @param path path of the BMP file
 * @param surface record to fill (32-byte DibSurface)
 * @return 1 loaded, 0 refused */
int QX_API LoadBitmapData(const char* path, DibSurface* surface);
/** Writes a loaded record as a BMP file: its file header as it stands, the
 * 40-byte header, the BI_BITFIELDS masks, the colour table and the pixel rows;
 * the rows start at bfOffBits (zeros before them) when that lies past the
 * table, no further than a loaded file's rows can start (14 + 124 + 12 +
 * 4 x 256 bytes), and the rows end within bfSize; else right after the table.
 * 1 written; 0, and no
 * file made, for a record without the "BM" mark (an all-zero one) or a file
 * that does not open.
 * @param path path of the file to write
 * @param surface a loaded record
 * @return 1 written, 0 refused */
int QX_API SaveBitmapData(const char* path, const DibSurface* surface);
#ifdef _WIN32
/** Loads name as a bitmap resource of the process's executable, else as a
 * BMP file, as a DIB section. The handle is the caller's (DeleteObject);
 * null when neither loads.
 * @param name resource name or file path
 * @return the DIB section, or null */
HBITMAP QX_API LoadBitmapImage(const char* name);
/** Makes a DIB-section record (with a memory DC compatible with dc) from a
 * whole BMP file image in memory, which the caller vouches for; the record's
 * info and rows are taken as LoadBitmapData takes them, and the section's
 * colour table holds the file's RGB colours. 1 made; 0 with an all-zero
 * record for an image without the "BM" mark, with a negative height, an OS/2
 * header or compressed rows, or when GDI makes no section (an image without
 * rows, say; then a message box "Error" shows the system's text for the
 * failure, or a text of its own when GDI set no error code).
 * @param dc device context the memory DC is made compatible with
 * @param image a whole BMP file image in memory
 * @param surface record to fill (32-byte DibSurface)
 * @return 1 made, 0 refused */
int QX_API LoadDIBSectionIndirect(HDC dc, const void* image, DibSurface* surface);
/** As LoadDIBSectionIndirect, from a BMP file. 0 when the file does not open
 * (the record is left as it was); a file shorter than its headers promise is
 * refused with an all-zero record.
 * @param dc device context the memory DC is made compatible with
 * @param path path of the BMP file
 * @param surface record to fill (32-byte DibSurface)
 * @return 1 made, 0 refused */
int QX_API LoadDIBSection(HDC dc, const char* path, DibSurface* surface);
/** Makes an empty work surface: a DIB section of width x height at bitCount
 * bits, colors (2, 16 or 256 entries for 1, 4 or 8 bits) copied into its
 * table when not null, a memory DC compatible with dc, and a file header
 * that SaveBitmapData writes as a valid BMP file. The pixels are not cleared.
 * 1 made; 0 when memory or GDI fails (all-zero record, no message box).
 * @param dc device context the memory DC is made compatible with
 * @param width width in pixels
 * @param height height in pixels
 * @param bitCount bits per pixel
 * @param colors colour table to copy (RGBQUAD entries), or null
 * @param surface record to fill (32-byte DibSurface)
 * @return 1 made, 0 refused */
int QX_API BufferDIBSection(HDC dc, int width, int height, int bitCount, const RGBQUAD* colors,
                            DibSurface* surface);
/** Reads the header and colour table of a BMP file into a new heap block (the
 * 40-byte header, masks and table, as LoadBitmapData's info) and stores its
 * address in *info: 1 read, also for a file that ends inside its header or
 * table (the bytes it lacks are zero); 0 for a file that does not open, lacks
 * its whole 14-byte file header or the "BM" mark, or has an OS/2 header, and
 * *info is then unchanged. No function releases the block.
 * @param path path of the BMP file
 * @param info receives the address of the new heap block
 * @return 1 read, 0 refused */
int QX_API LoadBitmapInfo(const char* path, BITMAPINFO** info);
#endif
/** Releases whatever a load or make put in the record (DC, then bitmap, heap
 * pixels, info) and zeroes it. Always 0; an all-zero record is left alone, so
 * releasing twice is harmless.
 * @param surface the record to release
 * @return 0 */
int QX_API DeleteBitmapData(DibSurface* surface);

/** @} */

/** @defgroup blit Pixel compositing
 *
 * Every blitter takes a destination rectangle (x, y, width, height) and an
 * origin in each other surface; it clips them together, so every surface
 * keeps contributing the pixel it would have without clipping, and draws
 * nothing when the rectangle clips away. Unless stated otherwise the
 * destination must be 24-bit and a wrong depth draws nothing.
 * @{ */

/** Copies a source rectangle. Where the MMX loops run (IsMMX 1, not forbidden
 * by SetUsageMMX) both surfaces must be 24-bit, else nothing is drawn;
 * otherwise the copy is GDI's BitBlt between the records' DCs, which clips
 * and converts depths.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface (24-bit on the MMX path)
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle */
void QX_API FastBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src, int srcX,
                    int srcY);

/** @name Blends and mask transitions
 * @{ */

/** Mixes two sources: alpha (0..256) is the share of the second (0 gives the
 * first exactly, 256 the second). Both sources 24-bit, or both 8-bit with
 * their own colour tables; any other pair draws nothing. With the MMX loops,
 * alpha 255 copies the second source; the plain loop mixes by 255/256.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param first first source surface
 * @param firstX left edge of the first source rectangle
 * @param firstY top edge of the first source rectangle
 * @param second second source surface
 * @param secondX left edge of the second source rectangle
 * @param secondY top edge of the second source rectangle
 * @param alpha share of the second source, 0..256 */
void QX_API AlphaBlendBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* first,
                          int firstX, int firstY, DibSurface* second, int secondX, int secondY,
                          int alpha);
/** Mixes a COLORREF into a rectangle: alpha is the share of the colour, 0
 * leaves the surface as it is, 256 paints the colour. Alpha outside 0..256 is
 * held to that range.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param colour the COLORREF mixed in
 * @param alpha share of the colour, 0..256 */
void QX_API FillAlpha(DibSurface* dst, int x, int y, int width, int height, COLORREF colour,
                      int alpha);
/** Adds the low 8 bits of value to bytesPerRow bytes of each row, saturating at
 * 255; not clipped, and refused if the run reaches outside the pixel rows.
 * @param surface the surface changed
 * @param x first pixel of each run
 * @param y top row of the runs
 * @param bytesPerRow bytes changed in each row
 * @param rows rows changed
 * @param value added to each byte (low 8 bits) */
void QX_API AddColorValue(DibSurface* surface, int x, int y, int bytesPerRow, int rows, int value);
/** Blends the source (24-bit, or 8-bit through its colour table) in through a
 * mask of weights 0..255: an 8-bit mask's index, or a 24-bit mask's bytes
 * (the plain loop weights all channels by blue, the MMX loop each channel by
 * its own byte). Weight 0 keeps the destination. A mask of another depth is
 * stepped 3 bytes a pixel; a call whose steps would pass the mask's pixel
 * rows draws nothing.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface (24-bit, or 8-bit with its colour table)
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle
 * @param mask mask surface (8 or 24 bits; see above for other depths)
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle */
void QX_API MaskAlphaBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                         int srcX, int srcY, DibSurface* mask, int maskX, int maskY);
/** As MaskAlphaBlt, every weight scaled by level (0..256, held there; 0 or
 * less draws nothing).
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface (24-bit, or 8-bit with its colour table)
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle
 * @param mask mask surface (8 or 24 bits; see above for other depths)
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle
 * @param level scale of every weight, 0..256 */
void QX_API MaskAlphaBlt2(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                          int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int level);
/** One frame of a masked cross-fade: a pixel with mask byte m is the start
 * image until time m, mixes toward the end image by (time - m) / 256 and is
 * the end image from m + 256; time 511 gives the end image everywhere. Start
 * and end both 24-bit or both 8-bit (through their tables), else nothing is
 * drawn; the mask is read as for MaskAlphaBlt.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param start start image
 * @param startX left edge of the start rectangle
 * @param startY top edge of the start rectangle
 * @param end end image
 * @param endX left edge of the end rectangle
 * @param endY top edge of the end rectangle
 * @param mask mask surface (8 or 24 bits; see above for other depths)
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle
 * @param time the frame time, 0..511 */
void QX_API MaskTimeAlphaBlt(DibSurface* dst, int x, int y, int width, int height,
                             DibSurface* start, int startX, int startY, DibSurface* end, int endX,
                             int endY, DibSurface* mask, int maskX, int maskY, int time);

/** @} */
/** @name Key masks, colour keys, scaling, hue/saturation/brightness
 * @{ */

/** Hard-edged wipes: the source shows where the mask byte is above the key's
 * low byte, or below the time; elsewhere the destination stays. The mask byte
 * is an 8-bit mask's index, or the first byte of a 3-byte step on a mask of
 * any other depth (a 24-bit mask's blue byte); a call whose 3-byte steps would
 * pass the end of the mask's pixel rows draws nothing. MaskKeyBlt2 blends the
 * shown pixels at level 1..255 (256 copies; 0 or less draws nothing, more than
 * 256 copies). The source is 24-bit, or 8-bit with its colour table, where an
 * index past the table keeps the destination.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle
 * @param mask mask surface (8 or 24 bits; see above for other depths)
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle
 * @param key mask bytes above this value's low byte show the source */
void QX_API MaskKeyBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                       int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int key);
/** As MaskKeyBlt.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle
 * @param mask mask surface (8 or 24 bits; see above for other depths)
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle
 * @param key mask bytes above this value's low byte show the source
 * @param level blend level of the shown pixels, 1..256 */
void QX_API MaskKeyBlt2(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                        int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int key,
                        int level);
/** As MaskKeyBlt.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle
 * @param mask mask surface (8 or 24 bits; see above for other depths)
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle
 * @param time mask bytes below this value show the source */
void QX_API MaskTimeKeyBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                           int srcX, int srcY, DibSurface* mask, int maskX, int maskY, int time);

/** Colour-keyed copies: black source pixels (or 8-bit indices whose table entry
 * is black, or that lie past the table) are skipped; the rest are copied
 * (alpha 256, ColorKeyBlt) or mixed toward by alpha / 256. Alpha 0 draws
 * nothing; a source of neither 24 nor 8 bits draws nothing.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface (24 or 8 bits)
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle */
void QX_API ColorKeyBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                        int srcX, int srcY);
/** As ColorKeyBlt.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface (24 or 8 bits)
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle
 * @param alpha share of the source, 0..256 */
void QX_API ColorKeyBlt2(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                         int srcX, int srcY, int alpha);

/** Area-weighted scaling of a source rectangle into a destination rectangle,
 * both 24-bit. Not clipped: the caller keeps both rectangles inside their
 * surfaces. A rectangle with no area, or whose bytes would reach outside its
 * surface's pixel rows, draws nothing.
 * @param dst destination surface (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param src source surface (24-bit)
 * @param srcX left edge of the source rectangle
 * @param srcY top edge of the source rectangle
 * @param srcWidth width of the source rectangle
 * @param srcHeight height of the source rectangle */
void QX_API BilinearBlt(DibSurface* dst, int x, int y, int width, int height, DibSurface* src,
                        int srcX, int srcY, int srcWidth, int srcHeight);

/** Turns the hue of a clipped 24-bit rectangle by `hue` turns (or sets hue and
 * saturation outright when `absolute` is nonzero; hue 0.0 skips this stage),
 * then raises (saturation 0..1) or lowers (-1..0) the saturation; a channel
 * already at 0 or 255 keeps a pixel from being raised. `brightness` has no
 * effect. The host's x87 precision setting is kept.
 * @param surface the surface changed (24-bit)
 * @param x left edge of the destination rectangle, in pixels
 * @param y top edge of the destination rectangle, in pixels
 * @param width width of the destination rectangle, in pixels
 * @param height height of the destination rectangle, in pixels
 * @param hue hue turn in turns (the hue itself when absolute)
 * @param saturation saturation change, -1..1
 * @param brightness not used
 * @param absolute nonzero sets hue and saturation outright */
void QX_API ReviseHSB(DibSurface* surface, int x, int y, int width, int height, double hue,
                      double saturation, double brightness, int absolute);

/** @} */
/** @} */

/** @defgroup draw Text and shapes
 * @{ */

/** @name Glyphs and text
 * @{ */

#ifdef _WIN32
/** Draws one character of the font selected into dst->dc, in its text colour,
 * with (x, y) the top-left of the character cell. code is a single byte or a
 * double-byte code (lead byte in bits 8..15); format is GGO_BITMAP or one of
 * the GGO_GRAY*_BITMAP formats (a refused grey format falls back to
 * GGO_BITMAP; any other format draws nothing). Only metrics->tmAscent is
 * read; dst must be 24-bit. Returns 1 when the glyph was painted; 0 when
 * nothing was drawn (a glyph without ink such as a space, no memory, a glyph
 * wholly outside dst); GDI_ERROR when no glyph could be had (no font, no
 * device context).
 * @param dst destination surface (24-bit)
 * @param x left edge of the character cell
 * @param y top edge of the character cell
 * @param code single-byte or double-byte character code
 * @param format GGO_BITMAP or a GGO_GRAY*_BITMAP format
 * @param metrics the font's metrics (56-byte TEXTMETRICA; tmAscent is read)
 * @return 1 painted, 0 nothing drawn, GDI_ERROR no glyph */
int QX_API OutlineBlt(DibSurface* dst, int x, int y, UINT code, UINT format,
                      const TEXTMETRICA* metrics);
/** Draws text in the ANSI code page (length bytes, -1 for NUL-terminated;
 * double-byte characters as one) with the font and colour selected into
 * dst->dc, from rect->left, rect->top, character by character (OutlineBlt).
 * DT_WORDBREAK in format breaks lines at line feeds (LF or CR LF) and before
 * a character that would end past rect->right; without it every byte is
 * drawn on one line. Drawing stops before a line that would pass
 * rect->bottom. Returns the height used: the lines' heights and spacing, the
 * font's tmHeight for an empty text, 0 for a null rect or when no font can be
 * had. A character whose glyph cannot be had is skipped, the pen still moving
 * on. DrawOutlineText2 adds charSpacing after every character and
 * lineSpacing at every line break.
 * @param dst destination surface (24-bit)
 * @param text the text, ANSI code page
 * @param length bytes of text, -1 for NUL-terminated
 * @param rect the layout rectangle (16-byte RECT)
 * @param format DT_WORDBREAK or 0
 * @return the height used */
int QX_API DrawOutlineText(DibSurface* dst, const char* text, int length, const RECT* rect,
                           UINT format);
/** As DrawOutlineText.
 * @param dst destination surface (24-bit)
 * @param text the text, ANSI code page
 * @param length bytes of text, -1 for NUL-terminated
 * @param rect the layout rectangle (16-byte RECT)
 * @param format DT_WORDBREAK or 0
 * @param charSpacing pixels added after every character
 * @param lineSpacing pixels added at every line break
 * @return the height used */
int QX_API DrawOutlineText2(DibSurface* dst, const char* text, int length, const RECT* rect,
                            UINT format, int charSpacing, int lineSpacing);
#endif

/** @} */
/** @name Ellipses
 * @{ */

/** Fill the ellipse inscribed in the box (x, y, width, height) of dest with a
 * colour, or with the pixels of source's box at (sourceX, sourceY); the box
 * is cut to dest. A mask (may be null; 24-bit, blue byte = weight, 0 keeps
 * the pixel) is read from its box at (maskX, maskY); strength runs from 0
 * (no change) to 256 (full). A box less than 2 pixels wide or high fills
 * nothing, and so does a box wider or taller than 2^24 pixels (16777216); a
 * surface that is not 24-bit, or null where required, draws nothing, and so
 * does a pixel whose bytes would lie outside a surface.
 * @param dest destination surface (24-bit)
 * @param x left edge of the box
 * @param y top edge of the box
 * @param width width of the box
 * @param height height of the box
 * @param colour the fill COLORREF
 * @param mask weight mask (24-bit, blue byte), or null
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle
 * @param strength blend strength, 0 (no change) to 256 (full) */
void QX_API ColorEllipse(DibSurface* dest, int x, int y, int width, int height, COLORREF colour,
                         DibSurface* mask, int maskX, int maskY, int strength);
/** As ColorEllipse.
 * @param dest destination surface (24-bit)
 * @param x left edge of the box
 * @param y top edge of the box
 * @param width width of the box
 * @param height height of the box
 * @param source surface whose pixels fill the ellipse (24-bit)
 * @param sourceX left edge of the source's box
 * @param sourceY top edge of the source's box
 * @param mask weight mask (24-bit, blue byte), or null
 * @param maskX left edge of the mask rectangle
 * @param maskY top edge of the mask rectangle
 * @param strength blend strength, 0 (no change) to 256 (full) */
void QX_API ImageEllipse(DibSurface* dest, int x, int y, int width, int height, DibSurface* source,
                         int sourceX, int sourceY, DibSurface* mask, int maskX, int maskY,
                         int strength);

/** @} */
/** @} */

/** @defgroup particle Particles
 * @{ */

/** Behaviour flags of ParticleMatters.flags. */
#define PTC_USER_POS 0x001u      /**< born at (emitX, emitY) */
#define PTC_BLOCKS 0x002u        /**< a block set */
#define PTC_LAYOUT_CENTRE 0x004u /**< every home at the centre of area */
#define PTC_LAYOUT_TOP 0x010u    /**< block grid from the top-left, rows downward */
#define PTC_LAYOUT_BOTTOM 0x040u /**< block grid from the bottom-left, rows upward */
#define PTC_EMIT_ALL 0x080u      /**< emission cap = maxAlive at every step */
#define PTC_EMIT_RAMP 0x100u     /**< emission cap rises by 1 at every step */
#define PTC_SCATTER_DIR 0x200u   /**< birth offset along the launch direction */
#define PTC_SCATTER_X 0x400u     /**< birth offset along x */
#define PTC_SCATTER_Y 0x800u     /**< birth offset along y */

/** One particle. Alive while life > 0.
 * 64 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct Particle {
  int size;           /**< current radius in pixels */
  double x;           /**< position, top-down image pixels */
  double y;           /**< (with x) */
  double vx;          /**< velocity, pixels per second */
  double vy;          /**< (with vx) */
  double life;        /**< remaining life (a blend strength when drawn) */
  int decay;          /**< life loss per second */
  int homeX;          /**< birth point; for a block set the block's centre */
  int homeY;          /**< (with homeX) */
  unsigned emitCount; /**< emissions so far (counted while rebirthLimit != 0) */
} Particle;

/** One particle set, made by ptc_CreatePowder or ptc_CreateBltPowder and
 * freed by ptc_DeleteParticleMatters.
 * 128 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct ParticleMatters {
  int emitX;             /**< emitter point for PTC_USER_POS */
  int emitY;             /**< (with emitX) */
  unsigned flags;        /**< PTC_* */
  RECT area;             /**< where block homes are laid out */
  int aliveCount;        /**< live particles */
  int emitLimit;         /**< cap on aliveCount that emission respects */
  unsigned rebirthLimit; /**< emissions per particle; 0 = without limit */
  int count;             /**< records in particles */
  int maxAlive;          /**< ceiling of aliveCount and emitLimit */
  int sizeStart;         /**< radius at birth; half-size of a block */
  int sizeEnd;           /**< radius when life reaches 0 */
  int life;              /**< life at birth */
  int decayBase;         /**< least life loss per second */
  int speed;             /**< launch speed, pixels per second */
  double direction;      /**< launch bearing in degrees, 0 = up, 90 = right */
  int spread;            /**< half-width of the launch fan in degrees */
  double accelScale;     /**< factor on the library-wide accelerations */
  int scatter;           /**< range of the random birth offset; 0 = none */
  unsigned emitPercent;  /**< chance in percent of emitting an eligible particle */
  unsigned decayRandom;  /**< random extra life loss, 0 to decayRandom */
  int speedRandom;       /**< range of the random speed divisor */
  unsigned jitterX;      /**< range of the per-step x velocity kick */
  unsigned jitterY;      /**< range of the per-step y velocity kick */
  Particle* particles;   /**< count records, owned by the set */
} ParticleMatters;

/** Sets the four motion conditions shared by every set: drifts added to the
 * velocities, accelerations (y, then x) scaled by each set's accelScale.
 * reseed != 0 also seeds the C runtime's generator from the clock.
 * @param driftX drift added to every x velocity
 * @param driftY drift added to every y velocity
 * @param accelY acceleration along y
 * @param accelX acceleration along x
 * @param reseed nonzero seeds the C runtime's generator from the clock */
void QX_API ptc_SetCondition(double driftX, double driftY, double accelY, double accelX,
                             int reseed);
/** Replaces the set's particle array by newCount dead particles; returns the
 * set, or null when the array cannot be had, and the set is then freed. A
 * null set gives null.
 * @param set the particle set (null accepted)
 * @param newCount particles in the new array
 * @return the set, or null */
ParticleMatters* QX_API ptc_ReAllocMatters(ParticleMatters* set, int newCount);
/** Frees a set and its particles; a null set is accepted.
 * @param set the set to free, or null */
void QX_API ptc_DeleteParticleMatters(ParticleMatters* set);
/** The emission step of one frame: brings dead particles to life at their
 * birth points, within the set's emission cap (PTC_EMIT_ALL, PTC_EMIT_RAMP)
 * and emitPercent chance. elapsedMs 0 or a null set does nothing.
 * @param elapsedMs milliseconds since the last frame
 * @param set the particle set (null accepted) */
void QX_API ptc_Create(unsigned elapsedMs, ParticleMatters* set);
/** The motion step of one frame: moves every live particle by elapsedMs
 * (velocity kicks, conditions), takes life from it and shrinks it. Returns 1
 * when at least one particle was alive when the step began, else 0 (also for
 * a null set).
 * @param elapsedMs milliseconds since the last frame
 * @param set the particle set (null accepted)
 * @return 1 when a particle was alive, else 0 */
int QX_API ptc_Move(unsigned elapsedMs, ParticleMatters* set);
/** Lays out the particles' homes over the rectangle: all at its centre
 * (PTC_LAYOUT_CENTRE), or a grid of 2 x sizeStart blocks from the top-left
 * (PTC_LAYOUT_TOP) or bottom-left (PTC_LAYOUT_BOTTOM). A null set does
 * nothing.
 * @param set the particle set (null accepted)
 * @param left left edge of the rectangle
 * @param top top edge of the rectangle
 * @param right right edge of the rectangle
 * @param bottom bottom edge of the rectangle */
void QX_API ptc_AutoPos(ParticleMatters* set, int left, int top, int right, int bottom);
/** Moves the emitter point (PTC_USER_POS); particles born later start there.
 * @param set the particle set (null accepted)
 * @param x new emitter x
 * @param y new emitter y */
void QX_API ptc_UserPos(ParticleMatters* set, int x, int y);

/** A point set of count particles, all dead, born at (x, y) (PTC_USER_POS is
 * added to flags); the other arguments fill the fields of the same names.
 * Null when memory runs out, with nothing left allocated. Freed by
 * ptc_DeleteParticleMatters.
 * @param flags PTC_* behaviour flags
 * @param rebirthLimit emissions per particle; 0 without limit
 * @param x emitter x
 * @param y emitter y
 * @param count particles in the set
 * @param sizeStart radius at birth
 * @param sizeEnd radius when life reaches 0
 * @param life life at birth
 * @param decayBase least life loss per second
 * @param speed launch speed, pixels per second
 * @param direction launch bearing in degrees, 0 = up, 90 = right
 * @param spread half-width of the launch fan in degrees
 * @param accelScale factor on the library-wide accelerations
 * @param scatter range of the random birth offset; 0 = none
 * @param emitPercent chance in percent of emitting an eligible particle
 * @param decayRandom random extra life loss, 0 to decayRandom
 * @param speedRandom range of the random speed divisor
 * @param jitterX range of the per-step x velocity kick
 * @param jitterY range of the per-step y velocity kick
 * @return the new set, or null */
ParticleMatters* QX_API ptc_CreatePowder(unsigned flags, unsigned rebirthLimit, int x, int y,
                                         int count, int sizeStart, int sizeEnd, int life,
                                         int decayBase, int speed, double direction, int spread,
                                         double accelScale, int scatter, unsigned emitPercent,
                                         unsigned decayRandom, int speedRandom, unsigned jitterX,
                                         unsigned jitterY);
/** A block set: the rectangle cut into blocks of 2 x blockHalfSize pixels, one
 * dead particle per block (area over block area, rounded half up; PTC_BLOCKS
 * added to flags), homes laid out by ptc_AutoPos, so flags normally holds
 * PTC_LAYOUT_TOP or PTC_LAYOUT_BOTTOM. Null for a half-size of 0, a block
 * count that does not fit, or when memory runs out.
 * @param flags PTC_* behaviour flags
 * @param rebirthLimit emissions per particle; 0 without limit
 * @param left left edge of the rectangle
 * @param top top edge of the rectangle
 * @param right right edge of the rectangle
 * @param bottom bottom edge of the rectangle
 * @param maxAlive ceiling of live particles
 * @param blockHalfSize half the side of a block, in pixels
 * @param sizeEnd radius when life reaches 0
 * @param life life at birth
 * @param decayBase least life loss per second
 * @param speed launch speed, pixels per second
 * @param direction launch bearing in degrees, 0 = up, 90 = right
 * @param spread half-width of the launch fan in degrees
 * @param accelScale factor on the library-wide accelerations
 * @param scatter range of the random birth offset; 0 = none
 * @param emitPercent chance in percent of emitting an eligible particle
 * @param decayRandom random extra life loss, 0 to decayRandom
 * @param speedRandom range of the random speed divisor
 * @param jitterX range of the per-step x velocity kick
 * @param jitterY range of the per-step y velocity kick
 * @return the new set, or null */
ParticleMatters* QX_API ptc_CreateBltPowder(unsigned flags, unsigned rebirthLimit, int left,
                                            int top, int right, int bottom, int maxAlive,
                                            int blockHalfSize, int sizeEnd, int life, int decayBase,
                                            int speed, double direction, int spread,
                                            double accelScale, int scatter, unsigned emitPercent,
                                            unsigned decayRandom, int speedRandom, unsigned jitterX,
                                            unsigned jitterY);
/** Draw every live particle as a disc of radius size at its position through
 * ColorEllipse (a colour) or ImageEllipse (the source's pixels, each surface
 * offset by its Dx, Dy), with the optional mask. fade != 0 draws at the
 * particle's remaining life as strength; fade 0 gives ColorEllipse strength 0
 * (no change) and ImageEllipse full strength. A null set or surface draws
 * nothing.
 * @param dest destination surface (24-bit)
 * @param set the particle set (null accepted)
 * @param colour the disc COLORREF
 * @param mask weight mask, or null
 * @param fade nonzero draws at each particle's remaining life */
void QX_API ptc_RenderColorParticle(DibSurface* dest, ParticleMatters* set, COLORREF colour,
                                    DibSurface* mask, int fade);
/** As ptc_RenderColorParticle.
 * @param set the particle set (null accepted)
 * @param dest destination surface (24-bit)
 * @param destDx x offset of the destination
 * @param destDy y offset of the destination
 * @param source surface whose pixels fill the discs
 * @param sourceDx x offset of the source
 * @param sourceDy y offset of the source
 * @param mask weight mask, or null
 * @param maskDx x offset of the mask
 * @param maskDy y offset of the mask
 * @param fade nonzero draws at each particle's remaining life */
void QX_API ptc_RenderImageParticle(ParticleMatters* set, DibSurface* dest, int destDx, int destDy,
                                    DibSurface* source, int sourceDx, int sourceDy,
                                    DibSurface* mask, int maskDx, int maskDy, int fade);
/** Copies from blockSource into dest (FastBlt, same place) the 2 x sizeStart
 * block around the home of every particle whose emitCount is below
 * rebirthLimit: with rebirthLimit 1 the blocks that have not flown off yet,
 * with rebirthLimit 0 none. A null set does nothing.
 * @param set the particle set (null accepted)
 * @param dest destination surface (24-bit)
 * @param blockSource surface the blocks are copied from, or null */
void QX_API ptc_BlockBlt(ParticleMatters* set, DibSurface* dest, DibSurface* blockSource);
/** One whole frame: ptc_Move, ptc_Create, ptc_BlockBlt (when blockSource is
 * not null), then the colour or image renderer with fade on. A null dest or
 * source draws no particles; the set still moves.
 * @param elapsedMs milliseconds since the last frame
 * @param set the particle set (null accepted)
 * @param dest destination surface (24-bit)
 * @param colour the disc COLORREF
 * @param mask weight mask, or null
 * @param blockSource surface the blocks are copied from, or null */
void QX_API ptc_ColorEraseParticle(unsigned elapsedMs, ParticleMatters* set, DibSurface* dest,
                                   COLORREF colour, DibSurface* mask, DibSurface* blockSource);
/** As ptc_ColorEraseParticle.
 * @param elapsedMs milliseconds since the last frame
 * @param set the particle set (null accepted)
 * @param dest destination surface (24-bit)
 * @param source surface whose pixels fill the discs
 * @param mask weight mask, or null
 * @param blockSource surface the blocks are copied from, or null */
void QX_API ptc_ImageEraseParticle(unsigned elapsedMs, ParticleMatters* set, DibSurface* dest,
                                   DibSurface* source, DibSurface* mask, DibSurface* blockSource);

/** @} */

/** @defgroup spline Splines
 * @{ */

/** A natural cubic spline through segmentCount + 1 knots. Host-owned; all zero
 * before its first InitSpline.
 * 24 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct SplineCurve {
  int segmentCount; /**< n segments, n + 1 knots */
  float* knotX;     /**< n + 1 abscissae, increasing, written by the host */
  float* knotY;     /**< n + 1 values, written by the host */
  float* coefB;     /**< n first-order coefficients (BuildSpline) */
  float* coefC;     /**< n second-order coefficients */
  float* coefD;     /**< n third-order coefficients */
} SplineCurve;

/** Allocates the knot and coefficient arrays for segmentCount segments (a
 * record in use is released first); the host then writes knotX and knotY.
 * 1 done; 0 with an all-zero record when memory runs out, for fewer than one
 * segment, or for a null curve.
 * @param curve the host-owned spline record
 * @param segmentCount segments (knots - 1), at least 1
 * @return 1 done, 0 refused */
int QX_API InitSpline(SplineCurve* curve, int segmentCount);
/** Frees the arrays and zeroes the record; a null curve is accepted.
 * @param curve the host-owned spline record */
void QX_API DeleteSpline(SplineCurve* curve);
/** Solves the natural spline through the knots (single precision), filling
 * the coefficients; knotX must increase (equal neighbours count as 0.00001
 * apart). A null or empty curve, or no working memory, leaves the
 * coefficients as they were.
 * @param curve the host-owned spline record */
void QX_API BuildSpline(SplineCurve* curve);
/** The curve's value at t, on the segment whose knots bracket t (found by
 * bisection, so with knots that do not increase it may be any such segment),
 * extending the end segments beyond the knots; 0 for a null or empty curve or
 * a t in no segment (a NaN in t or among the knots).
 * @param curve the host-owned spline record
 * @param t the abscissa
 * @return the value at t, or 0 */
float QX_API CalcSpline(SplineCurve* curve, float t);

/** @} */

/** @defgroup audio Audio
 * @{ */

#ifdef _WIN32
#include <mmsystem.h>
#include <mmreg.h>
#include <msacm.h>

/** @name ACM decoding
 * One conversion stream per process, from a compressed format to
 * the PCM format ACM suggests, sized for one whole source buffer.
 * @{ */

/** Opens the stream for src and sizes it: dst (18 bytes) receives the PCM
 * format, *dstBytes the destination size: ACM's answer for srcBytes, or
 * sampleCount x the PCM block size for sources of 8 or more bits when that is
 * within the output of one source block of ACM's answer (a count further off
 * is not one of this data). Closes any earlier stream first. 1 when open and
 * sized; 0 when ACM refused (nothing is left open; dst keeps what was written
 * to it), and 0 with nothing written for a null src, dst or dstBytes, or for a
 * src no codec can take: 0 channels, rate, average rate or block alignment, or
 * an MS or IMA ADPCM format without its samples per block.
 * @param src the compressed format (WAVEFORMATEX and its extra bytes)
 * @param sampleCount samples of the source (its "fact" value), or 0
 * @param srcBytes bytes of the source
 * @param dst receives the PCM format (18-byte WAVEFORMATEX)
 * @param dstBytes receives the destination size in bytes
 * @return 1 open and sized, 0 refused */
int QX_API acm_BeginDecode(const WAVEFORMATEX* src, DWORD sampleCount, DWORD srcBytes,
                           WAVEFORMATEX* dst, DWORD* dstBytes);
/** Converts the srcBytes of src into dst (room for *dstBytes of the begin) in
 * whole source blocks; the bytes of dst the conversion did not write are
 * silence (0, or 0x80 for 8-bit PCM). 1 on success; 0 when ACM refused or a
 * buffer is null, and the stream is then closed.
 * @param src the compressed bytes (srcBytes of the begin)
 * @param dst room for the destination size of the begin
 * @return 1 converted, 0 refused */
int QX_API acm_Decode(void* src, void* dst);
/** Closes the stream: the MMRESULT of acmStreamClose, or 0 with nothing open.
 * @return acmStreamClose's MMRESULT, or 0 */
MMRESULT QX_API acm_EndDecode(void);

/** A local ACM driver loaded from a file. All zero before its first use.
 * 8 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct AcmDriverEntry {
  HMODULE module;        /**< the loaded driver file, or null */
  HACMDRIVERID driverId; /**< the id ACM gave it, or null */
} AcmDriverEntry;

/** Loads fileName (at most MAX_PATH - 1 characters), finds entryName in it and
 * adds it as a function driver visible to this process only. 1 when added; 0
 * when the file does not load, lacks the entry point or ACM refuses it (the
 * entry is then empty again), or for a null entry.
 * @param fileName path of the driver file
 * @param entryName name of the driver's entry point (DriverProc)
 * @param entry receives the module and driver id (8-byte AcmDriverEntry)
 * @return 1 added, 0 refused */
int QX_API acm_AddDriver(const char* fileName, const char* entryName, AcmDriverEntry* entry);
/** Removes the driver from ACM and frees its module; the entry ends empty. A
 * null entry is accepted.
 * @param entry the driver record, or null */
void QX_API acm_RemoveDriver(AcmDriverEntry* entry);
/** Adds every "*.acm" file of the folder of path (its drive and folder; the
 * file name is ignored) to the library's driver list, after freeing an earlier
 * list. 1 when the folder was scanned, whatever loaded; 0 when nothing matched,
 * the pattern would be longer than MAX_PATH, or memory ran out.
 * @param path a path in the folder scanned
 * @param entryName name of the driver's entry point (DriverProc)
 * @return 1 scanned, 0 refused */
int QX_API acm_ScanDrivers(const char* path, const char* entryName);
/** Removes and frees every driver of the list. */
void QX_API acm_FreeDrivers(void);

/** @} */
/** @name WAVE files and resources
 * @{ */

/** A WAVE file opened by wav_OpenWaveForFile. All zero before its first use;
 * released with wav_CloseWaveForFile.
 * 40 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct WaveFile {
  HANDLE file;          /**< open and at the first sample byte, or null once loaded */
  WAVEFORMATEX* format; /**< library heap copy of the "fmt " body, or null */
  DWORD sampleCount;    /**< the "fact" value, or 0 */
  DWORD dataSize;       /**< "data" size, cut to what the file holds; or 0 */
  void* data;           /**< library heap copy of the samples when loaded, or null */
  DWORD reserved;       /**< not used by the library */
  LONGLONG dataOffset;  /**< file position of the first sample byte */
  DWORD loopStart;      /**< first loop of "smpl", in sample frames; or 0 */
  DWORD loopEnd;        /**< end of that loop, in sample frames; or 0 */
} WaveFile;

/** Fills a PCM format from its three numbers; returns nAvgBytesPerSec (0 for a
 * null format).
 * @param channels channels
 * @param bits bits per sample
 * @param samplesPerSec sample rate
 * @param format the format filled (18-byte WAVEFORMATEX)
 * @return nAvgBytesPerSec, or 0 */
DWORD QX_API wav_SetWaveFormat(int channels, int bits, DWORD samplesPerSec, WAVEFORMATEX* format);
/** Finds the first "fmt ", "fact" and "data" chunks of a RIFF WAVE image in
 * memory (a "fact" value of 0, or an empty "data" chunk when its size is asked
 * for, gives way to a later chunk's). Outputs may be null; those given are
 * cleared first and point into the image. The walk stays inside 8 + the RIFF
 * size: a "fmt " body past it is not reported and a "data" size is cut to it.
 * 1 for a RIFF WAVE image; 0 when
 * it is not one, or when a "fmt " body shorter than 14 bytes is met while a
 * format is asked for.
 * @param image the RIFF WAVE image
 * @param format receives the "fmt " body, or null
 * @param sampleCount receives the "fact" value (0 without one), or null
 * @param data receives the first sample byte, or null
 * @param dataSize receives the "data" size, or null
 * @return 1 for a RIFF WAVE image, else 0 */
int QX_API wav_ParseWaveResource(const void* image, const WAVEFORMATEX** format, DWORD* sampleCount,
                                 const void** data, DWORD* dataSize);
/** As wav_ParseWaveResource on the "WAVE" resource name of module, the walk also
 * bounded by the resource's size. 1 when found, loaded and parsed; else 0.
 * @param module module holding the resource
 * @param name name of the "WAVE" resource
 * @param format receives the "fmt " body, or null
 * @param sampleCount receives the "fact" value (0 without one), or null
 * @param data receives the first sample byte, or null
 * @param dataSize receives the "data" size, or null
 * @return 1 found and parsed, else 0 */
int QX_API wav_GetWaveForResource(HMODULE module, const char* name, const WAVEFORMATEX** format,
                                  DWORD* sampleCount, const void** data, DWORD* dataSize);
/** Opens a WAVE file into wave (releasing what it held). load nonzero reads the
 * samples into wave->data and closes the file; 0 leaves the file open at the
 * first sample byte. Sizes running past the end of the file are cut there; the
 * format copy is at least 18 + cbSize bytes, zero past the body. 1 when the
 * file is RIFF WAVE and was walked; 0 otherwise, with wave all zero; 0 for a
 * null wave.
 * @param name path of the WAVE file
 * @param wave record to fill (40-byte WaveFile)
 * @param load nonzero reads the samples and closes the file
 * @return 1 walked, 0 refused */
int QX_API wav_OpenWaveForFile(const char* name, WaveFile* wave, int load);
/** Frees the copies, closes the file and clears wave; returns 0. A null wave is
 * accepted.
 * @param wave the record to release, or null
 * @return 0 */
int QX_API wav_CloseWaveForFile(WaveFile* wave);

/** @} */
/** @name The mixer
 * One device per process, its lines (destinations, each followed by
 * its sources; at most 256) and their controls read at open time.
 * @{ */

/** The answer of a lookup; the pointers stay valid until the mixer is closed or
 * opened again.
 * 12 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct MixerControlRef {
  MIXERLINEA* line;                 /**< the line last searched, or null */
  MIXERLINECONTROLSA* lineControls; /**< its control list, or null */
  MIXERCONTROLA* control;           /**< the control found, or null */
} MixerControlRef;

/** Sources of this type in a lookup mean the destination line itself. */
#define QX_MIXER_DESTINATION_ITSELF 0x1000

/** Opens mixer device index (change messages go to window) and reads its lines,
 * replacing a mixer already open. 1 on success; 0 when the device cannot be
 * opened (nothing changes) or a line's controls cannot be read (the new mixer
 * stays open with the lines read so far).
 * @param window window told of mixer changes, or null
 * @param index mixer device index
 * @return 1 opened, 0 refused */
int QX_API mixer_OpenDevice(HWND window, UINT index);
/** Closes the mixer and empties the line table; returns 0.
 * @return 0 */
int QX_API mixer_CloseDevice(void);
/** Finds a control: the first destination of dstType, then (srcType
 * QX_MIXER_DESTINATION_ITSELF) that line or every later source line of srcType,
 * and in it the first control of ctlType. Three nulls with no mixer or no such
 * destination; a null control when no searched line has it.
 * @param dstType MIXERLINE_COMPONENTTYPE_DST_* of the destination
 * @param srcType MIXERLINE_COMPONENTTYPE_SRC_* of the source, or QX_MIXER_DESTINATION_ITSELF
 * @param ctlType MIXERCONTROL_CONTROLTYPE_* of the control
 * @return the line, control list and control found (12-byte MixerControlRef) */
MixerControlRef QX_API mixer_GetMixCntlInfo(DWORD dstType, DWORD srcType, DWORD ctlType);
/** Reads (set 0) or writes one value of cbDetails bytes for all channels of the
 * control. 1 when the platform accepted it; 0 with no mixer or no control.
 * @param ref a lookup answer (12-byte MixerControlRef)
 * @param cbDetails bytes of one value
 * @param details the value read or written
 * @param set nonzero writes, 0 reads
 * @return 1 accepted, 0 refused */
int QX_API mixer_MixCntlParam(MixerControlRef ref, DWORD cbDetails, void* details, int set);

/** @} */
/** @name Mixer value fades
 * One at a time, on a worker thread of the library.
 * @{ */

/** One fade: the control it moves, for how long and to where.
 * 24 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct FadeRequest {
  DWORD destinationType; /**< MIXERLINE_COMPONENTTYPE_DST_* */
  DWORD sourceType;      /**< MIXERLINE_COMPONENTTYPE_SRC_*, or QX_MIXER_DESTINATION_ITSELF */
  DWORD controlType;     /**< MIXERCONTROL_CONTROLTYPE_*, typically the volume */
  DWORD durationMs;      /**< length of the fade in milliseconds */
  int signedControl;     /**< nonzero: lMinimum/lMaximum bounds, else dwMinimum/dwMaximum */
  LONG targetLevel;      /**< unsigned: 0..1000 of the range; signed: -500..500 of the bound */
} FadeRequest;

/** Ends any fade, then starts one towards the request's target. The handle of
 * the fade thread (the library's; never close it), or null when no thread
 * could be made; null for a null request, and a fade running goes on. The
 * thread ends with exit code 0 at the target or when stopped, and -1 when the
 * mixer has no such control. The thread keeps the library loaded while it
 * runs, so a FreeLibrary during a fade takes effect when it ends.
 * @param request the fade (24-byte FadeRequest)
 * @return the fade thread's handle, or null */
HANDLE QX_API mixer_ValueFadeBegin(const FadeRequest* request);
/** Stops the fade where it is, waits for its thread and releases it; the
 * control is not written after this returns. */
void QX_API mixer_ValueFadeEnd(void);
/** Waits for the fade thread, polling every interval ms: 0 with no fade thread
 * held, else nonzero once it has ended.
 * @param interval milliseconds between polls
 * @return nonzero once the fade ended, 0 with no fade */
int QX_API mixer_ValueFadeWait(DWORD interval);
/** 1 while the fade runs and when no fade thread is held; 0 once it ended.
 * @return 1 running or no fade held, 0 ended */
int QX_API mixer_IsValueFade(void);
#endif

/** @} */
/** @} */

/** @defgroup media Media devices
 * @{ */

#ifdef _WIN32
/** @name MIDI sequencer
 * One MIDI file at a time on the MCI sequencer device. Until
 * mid_OpenDevice succeeds, and again after mid_CloseDevice, every function but
 * mid_CreateMIDIMenu, mid_OpenDevice and mid_GetDeviceID sends nothing and
 * returns its "not open" value: -1 from mid_Pause, 0 from the others. Codes
 * passed on (DWORD results) are MCIERROR values, 0 for success.
 * @{ */

/** A new menu: "MIDI Mapper" with command firstId, a separator, then each MIDI
 * output device i by name with command firstId + 1 + i (a device whose
 * capabilities cannot be read is captioned "MIDI Output i"). The host owns the
 * menu. Null when an item could not be appended.
 * @param firstId command id of the first item
 * @return the new menu, or null */
HMENU QX_API mid_CreateMIDIMenu(UINT firstId);
/** Opens the file on the sequencer (alias "midi"), closing an open one first.
 * 1 opened, 0 refused.
 * @param name path of the MIDI file
 * @return 1 opened, 0 refused */
int QX_API mid_OpenDevice(const char* name);
/** Stops and closes the sequencer; the code of the close.
 * @return MCIERROR of the close */
DWORD QX_API mid_CloseDevice(void);
/** The code of the stop.
 * @return MCIERROR of the stop */
DWORD QX_API mid_Stop(void);
/** Chooses the output port: a MIDI output device index or MCI_SEQ_MAPPER. While
 * playing the sequence is paused around the change and the result is that of
 * the resume (0 resumed, -1 refused); otherwise the code of the change.
 * @param port MIDI output device index or MCI_SEQ_MAPPER
 * @return MCIERROR of the change; while playing 0 resumed, -1 refused */
int QX_API mid_SetPort(DWORD port);
/** The port the sequencer reports; 0 when MCI refuses.
 * @return the port, or 0 */
DWORD QX_API mid_GetPort(void);
/** 1 playing (also paused, when countPaused is 1), 0 otherwise, -1 refused.
 * @param countPaused 1 counts a paused device as playing
 * @return 1 playing, 0 not, -1 refused */
int QX_API mid_IsPlaying(int countPaused);
/** Pauses (returns 1) or, when paused, resumes (returns 0); -1 refused.
 * @return 1 paused, 0 resumed, -1 refused */
int QX_API mid_Pause(void);
/** Stops, then plays from where the sequencer stands; window (or null) gets
 * MM_MCINOTIFY when the play ends. Returns at once: 1 accepted, 0 refused. A
 * new play starts unpaused.
 * @param window window told of the end with MM_MCINOTIFY, or null
 * @return 1 accepted, 0 refused */
int QX_API mid_Play(HWND window);
/** Stops and plays again with the last mid_Play's window. 1 accepted, 0 not.
 * @return 1 accepted, 0 refused */
int QX_API mid_RePlay(void);
/** The open sequencer's MCI device ID, 0 when none.
 * @return the MCI device ID, or 0 */
UINT QX_API mid_GetDeviceID(void);

/** @} */
/** @name CD audio
 * One drive at a time on the MCI cdaudio device, kept in the TMSF
 * time format (MCI_MAKE_TMSF: track in the lowest byte, then minutes, seconds,
 * frames). Until cd_OpenDevice succeeds, and again after cd_CloseDevice, every
 * function but cd_OpenDevice and cd_GetDeviceID sends nothing and returns its
 * "not open" value: 1 from cd_Tray; -1 from cd_Pause, cd_IsPausing and
 * cd_GetNumberOfTracks; 0 from the others.
 * @{ */

/** Opens the drive whose letter is the low byte of letter ('D' opens "D:"), or
 * the default CD audio device for 0, closing an open one first, and sets TMSF.
 * 1 open, 0 refused (nothing stays open).
 * @param letter drive letter in the low byte, or 0 for the default device
 * @return 1 open, 0 refused */
int QX_API cd_OpenDevice(int letter);
/** Stops and closes the device; the code of the close.
 * @return MCIERROR of the close */
DWORD QX_API cd_CloseDevice(void);
/** Copies the disc's identity text into buffer (size characters with the
 * terminator). 1 copied, or with a null buffer 1 at once; 0 refused.
 * @param buffer receives the identity text, or null
 * @param size characters the buffer holds, terminator included
 * @return 1 copied, 0 refused */
int QX_API cd_GetDiscID(char* buffer, DWORD size);
/** Stops, then plays from track at minutes:seconds (each its low 8 bits) to the
 * end; window (or null) gets MM_MCINOTIFY when the play ends. Returns at once:
 * 1 accepted, 0 refused. A new play starts unpaused.
 * @param window window told of the end with MM_MCINOTIFY, or null
 * @param track track to start in (low 8 bits)
 * @param minutes minutes into the track (low 8 bits)
 * @param seconds seconds into the minute (low 8 bits)
 * @return 1 accepted, 0 refused */
int QX_API cd_Play(HWND window, int track, int minutes, int seconds);
/** As cd_Play, from one TMSF position up to another.
 * @param window window told of the end with MM_MCINOTIFY, or null
 * @param from TMSF position to start at
 * @param to TMSF position to stop at
 * @return 1 accepted, 0 refused */
int QX_API cd_PlayEx(HWND window, DWORD from, DWORD to);
/** Stops and repeats the last play request; before any, plays from the current
 * position to the end. 1 accepted, 0 refused.
 * @return 1 accepted, 0 refused */
int QX_API cd_RePlay(void);
/** The code of the stop.
 * @return MCIERROR of the stop */
DWORD QX_API cd_Stop(void);
/** Pauses (returns 1) or, when paused, resumes (returns 0); -1 refused.
 * @return 1 paused, 0 resumed, -1 refused */
int QX_API cd_Pause(void);
/** The number of tracks; -1 refused.
 * @return the number of tracks, or -1 */
int QX_API cd_GetNumberOfTracks(void);
/** 1 playing (also paused, when countPaused is 1), 0 otherwise, -1 refused.
 * @param countPaused 1 counts a paused device as playing
 * @return 1 playing, 0 not, -1 refused */
int QX_API cd_IsPlaying(int countPaused);
/** 1 paused, 0 otherwise, -1 refused.
 * @return 1 paused, 0 not, -1 refused */
int QX_API cd_IsPausing(void);
/** 1 a disc is in the drive, 0 none, -1 refused.
 * @return 1 a disc, 0 none, -1 refused */
int QX_API cd_IsMediaPresent(void);
/** The length of a track, or of the whole disc for track 9999, as minutes and
 * seconds (frames dropped). 1 stored, -1 refused (nothing stored).
 * @param track track number, or 9999 for the whole disc
 * @param minutes receives the minutes
 * @param seconds receives the seconds
 * @return 1 stored, -1 refused */
int QX_API cd_GetLength(int track, BYTE* minutes, BYTE* seconds);
/** The current position: with a track output, the track and the time within
 * it; with a null track, the time from the start of the disc. 1 stored, -1
 * refused (nothing stored).
 * @param track receives the track, or null for the time from the start of the disc
 * @param minutes receives the minutes
 * @param seconds receives the seconds
 * @return 1 stored, -1 refused */
int QX_API cd_GetPosition(BYTE* track, BYTE* minutes, BYTE* seconds);
/** Opens (nonzero) or closes (0) the tray, without waiting. 1 accepted, 0
 * refused.
 * @param open nonzero opens the tray, 0 closes it
 * @return 1 accepted, 0 refused */
int QX_API cd_Tray(int open);
/** The open device's MCI device ID, 0 when none.
 * @return the MCI device ID, or 0 */
UINT QX_API cd_GetDeviceID(void);

/** @} */
/** @name AVI window playback (MCI)
 * AVI files with sound through the MCI digital-video device, in a child window
 * that MCI creates inside a host window. One file and one file-less
 * "avivideo" device per process. MCIERROR results are MCI's own (0 = done).
 * @{ */

/** Opens the "avivideo" device without a file, so the driver stays loaded.
 * 1 when it opened, else 0. A second call opens another instance and keeps
 * only the new one.
 * @return 1 opened, else 0 */
int QX_API mci_AVIDeviceOpen(void);
/** Closes that device: the MCIERROR of the close, or 0 when it was not open.
 * @return MCIERROR of the close, or 0 */
MCIERROR QX_API mci_AVIDeviceClose(void);
/** Closes any open file, opens `name` into a child window of `parent` at x, y of
 * its client area, shows it and sets the time format for positions
 * (MCI_FORMAT_FRAMES, MCI_FORMAT_MILLISECONDS, ...); the parent is repainted
 * without erasing. 1 when all of that succeeded; 0 when the open failed
 * (nothing open) or the time format was refused (the file stays open).
 * @param parent the host window
 * @param name path of the AVI file
 * @param x left edge of the video window in the parent's client area
 * @param y top edge of the video window in the parent's client area
 * @param timeFormat MCI time format of positions (MCI_FORMAT_*)
 * @return 1 opened and set, else 0 */
int QX_API mci_AVIOpenFile(HWND parent, const char* name, int x, int y, DWORD timeFormat);
/** Stops and closes the file and repaints `parent` with erasing: the BOOL of
 * UpdateWindow, or 0 when no file was open. mci_AVIGetID keeps the old ID.
 * @param parent the host window
 * @return UpdateWindow's BOOL, or 0 */
BOOL QX_API mci_AVICloseFile(HWND parent);
/** Moves the video window to x, y of the parent's client area: the BOOL of
 * SetWindowPos, or 0 when no file is open.
 * @param x new left edge in the parent's client area
 * @param y new top edge in the parent's client area
 * @return SetWindowPos' BOOL, or 0 */
BOOL QX_API mci_AVIWinPosition(int x, int y);
/** Shows or hides the video window (SW_SHOW, SW_HIDE, ...): MCI's answer.
 * @param showCommand SW_SHOW, SW_HIDE, ...
 * @return MCI's answer */
MCIERROR QX_API mci_AVIWinShow(int showCommand);
/** Plays the whole file (stopping first) and returns at once; MCI posts
 * MM_MCINOTIFY to `notify` (passed as its low 16 bits; 0 when null) when play
 * ends. Nonzero `fullScreen` / `repeat` add those play options. MCI's answer.
 * @param notify window told of the end with MM_MCINOTIFY, or null
 * @param fullScreen nonzero plays full screen
 * @param repeat nonzero repeats the play
 * @return MCI's answer */
MCIERROR QX_API mci_AVIPlay(HWND notify, int fullScreen, int repeat);
/** As mci_AVIPlay, from `from` to `to` in the file's time format.
 * @param notify window told of the end with MM_MCINOTIFY, or null
 * @param from start position in the file's time format
 * @param to end position in the file's time format
 * @param fullScreen nonzero plays full screen
 * @param repeat nonzero repeats the play
 * @return MCI's answer */
MCIERROR QX_API mci_AVIPlayArea(HWND notify, DWORD from, DWORD to, int fullScreen, int repeat);
/** 1 while the file's mode is MCI_MODE_PLAY, else 0 (also when MCI refused);
 * a non-null `notify` is told when the query is done.
 * @param notify window told when the query is done, or null
 * @return 1 playing, else 0 */
int QX_API mci_AVIsPlay(HWND notify);
/** Stops a play or pause: MCI's answer, or 0 when nothing was playing or paused
 * (then nothing is sent).
 * @return MCI's answer, or 0 */
MCIERROR QX_API mci_AVIStop(void);
/** Pauses, or resumes when paused: the new state (1 paused, 0 resumed), or -1
 * when no file is open or no play was requested.
 * @return 1 paused, 0 resumed, -1 refused */
int QX_API mci_AVIPause(void);
/** Stops, then seeks with the caller's MCI_SEEK flags (MCI_TO | MCI_WAIT with
 * `to`, or MCI_SEEK_TO_START ...). `ignored` has no effect. MCI's answer, or 0
 * when no file is open.
 * @param ignored not used
 * @param flags MCI_SEEK flags (MCI_TO, MCI_WAIT, MCI_SEEK_TO_START, ...)
 * @param to position with MCI_TO, in the file's time format
 * @return MCI's answer, or 0 */
MCIERROR QX_API mci_AVISeek(DWORD ignored, DWORD flags, DWORD to);
/** Steps `frames` frames without stopping: MCI's answer, or 0 when no file is
 * open. `ignored` has no effect.
 * @param ignored not used
 * @param frames frames to step
 * @return MCI's answer, or 0 */
MCIERROR QX_API mci_AVIStep(DWORD ignored, DWORD frames);
/** The device ID of the last file opened (kept after it is closed).
 * @return the MCI device ID */
MCIDEVICEID QX_API mci_AVIGetID(void);
/** @} */

/** @name AVI frame thread
 * @{ */

/** The video stream of an AVI file, decoded frame by frame on a worker thread
 * and painted at its own size into the top-left corner of `window` (a null
 * window paints on the screen), on time (late frames are dropped). No sound.
 * A playback still on is stopped first. 1 when the thread started: a file
 * that cannot be played (no video stream, no decoder, no frames, a stream
 * without a time base, dwScale 0) gives a thread that paints nothing and ends
 * at once. 0 when the file name could not be copied (no memory) or no thread
 * could be made. The window must live until AVIThreadStop has returned. The
 * thread keeps the library loaded while it runs, so a FreeLibrary during
 * playback takes effect when it ends.
 * @param window window painted into, or null for the screen; it must outlive
 *        the playback
 * @param name path of the AVI file
 * @return 1 started, 0 no memory or no thread */
int QX_API AVIThreadPlayFile(HWND window, const char* name);
/** Ends the playback: waits for the thread, pauses 50 ms and releases it. After
 * it returns nothing more is painted. Does nothing when no playback is on. */
void QX_API AVIThreadStop(void);
/** 1 from AVIThreadPlayFile until AVIThreadStop (also after the last frame).
 * @return 1 while a playback is on, else 0 */
int QX_API AVIThreadIsPlay(void);
#endif

/** @} */
/** @} */

/** @defgroup desktop Desktop utilities
 * @{ */

#ifdef _WIN32
/** @name Display modes and resolution
 * One mode table per process.
 * @{ */

/** Keeps a display mode of EnumDevModes' table when it returns nonzero. */
typedef int(QX_API* DisplayModeFilter)(const DEVMODEA* mode);

/** Lists the modes of width x height (low 16 bits of each argument) whose rate
 * is at least minFrequency (or 0, 1 or all bits set: the default), at most
 * 64, sorted by width, height, depth and rate. Reads the registry mode as the
 * one RestoreResolution returns to. Returns the registry mode's index in the
 * table, -1 when it is not there, no mode matched, or the registry mode could
 * not be read (an error box is shown then).
 * @param width width of the modes listed (low 16 bits)
 * @param height height of the modes listed (low 16 bits)
 * @param minFrequency least refresh rate; 0, 1 or all bits set for the default
 * @return the registry mode's index, or -1 */
int QX_API EnumDevModes(unsigned width, unsigned height, unsigned minFrequency);
/** Entries in the table (0 before the first EnumDevModes).
 * @return entries in the table */
int QX_API NumDisplayModes(void);
/** Index of the mode in force; -1 when it is not in the table (so also after
 * an EnumDevModes that could not read the registry mode); 0 at load. An
 * EnumDevModes that found no mode keeps it.
 * @return index of the mode in force, or -1 */
int QX_API NumCurrentDisplay(void);
/** Index of the first entry with the same width, height, depth and rate, or
 * -1 (also for a null mode).
 * @param mode the mode looked for (148-byte DEVMODEA), or null
 * @return the index, or -1 */
int QX_API SearchModeIndex(const DEVMODEA* mode);
/** A new menu with one string item per table entry, id firstId + index, in
 * code page 932 captions; CreateDisplayModeMenu2 leaves out the entries the
 * filter refuses (null: none). Null when the menu cannot be built. The host
 * owns and destroys the menu.
 * @param firstId command id of the first item
 * @return the new menu, or null */
HMENU QX_API CreateDisplayModeMenu(UINT firstId);
/** As CreateDisplayModeMenu.
 * @param firstId command id of the first item
 * @param filter keeps an entry when it returns nonzero; null keeps every entry
 * @return the new menu, or null */
HMENU QX_API CreateDisplayModeMenu2(UINT firstId, DisplayModeFilter filter);
/** Switches to table entry index (a dynamic change, not stored in the
 * registry). 1 on success or when index is already in force; 0 for an index
 * outside the table (nothing is called) or a refused mode, after which the
 * registry mode is tried once. A driver that needs a restart shows a warning
 * box owned by owner.
 * @param owner owner of the message boxes
 * @param index index of the table entry
 * @return 1 switched, 0 refused */
int QX_API ChangeResolution(HWND owner, int index);
/** Returns to the registry mode read by EnumDevModes: 1 on success; 0 when it
 * is refused (the next call tries again), is already in force outside the
 * table, or no EnumDevModes has read it yet (nothing is called then).
 * @param owner owner of the message boxes
 * @return 1 restored, 0 refused */
int QX_API RestoreResolution(HWND owner);

/** @} */
/** @name Window utilities
 * @{ */

/** Moves a top-level window so its frame (CenteringWindow) or its client area
 * (CenteringWindowClient) is centred on the desktop; size and Z order stay.
 * The second argument is ignored. Returns SetWindowPos' result.
 * @param window a top-level window
 * @param ignored not used
 * @return SetWindowPos' result */
BOOL QX_API CenteringWindow(HWND window, int ignored);
/** As CenteringWindow.
 * @param window a top-level window
 * @param ignored not used
 * @return SetWindowPos' result */
BOOL QX_API CenteringWindowClient(HWND window, int ignored);
/** Dispatches every waiting message of the thread and returns 0 when the queue
 * is empty; never waits. WM_QUIT ends the process with exit code 0.
 * @return 0 */
int QX_API PeekWindowMessage(void);
/** Records the placement of every visible top-level window (replacing an
 * earlier record). Returns EnumWindows' result; 0 also when the record ran
 * out of memory (what was recorded so far is kept).
 * @return EnumWindows' result, or 0 */
BOOL QX_API ReserveWindowPositions(void);
/** Puts every recorded window back, ignoring windows that are gone, and
 * empties the record. Returns 0.
 * @return 0 */
int QX_API RestoreWindowPositions(void);

/** @} */
/** @name Drives and volume labels
 * Letters travel in the low byte.
 * @{ */

/** Asks the type of every drive a: to z:; returns z:'s (DRIVE_NO_ROOT_DIR when
 * there is none).
 * @return z:'s drive type */
UINT QX_API EnumDriveTypes(void);
/** The first letter (lower case, a to z) whose volume label equals label
 * exactly (case-sensitive), or 0. Drives without a readable volume never
 * match; an empty label matches a volume without one.
 * @param label the volume label to find
 * @return the drive letter, or 0 */
char QX_API ScanDriveForVolumeLabel(const char* label);
/** As above over first..last, letters in the case given; 0 when first > last.
 * @param label the volume label to find
 * @param first first drive letter scanned
 * @param last last drive letter scanned
 * @return the drive letter, or 0 */
char QX_API ScanDriveForVolumeLabel2(const char* label, char first, char last);
/** As ScanDriveForVolumeLabel2, only drives of driveType (DRIVE_CDROM, ...).
 * @param label the volume label to find
 * @param first first drive letter scanned
 * @param last last drive letter scanned
 * @param driveType drive type scanned (DRIVE_CDROM, ...)
 * @return the drive letter, or 0 */
char QX_API ScanDriveForVolumeLabel3(const char* label, char first, char last, UINT driveType);

/** @} */
/** @name Font faces
 * One table of 128 names per process.
 * @{ */

/** Keeps a face reported by the system when it returns nonzero; fontType holds
 * the RASTER_FONTTYPE, DEVICE_FONTTYPE and TRUETYPE_FONTTYPE bits. */
typedef int(QX_API* FaceFilter)(const ENUMLOGFONTEXA* font, DWORD fontType);

/** Appends to the table every face of charSet (low byte) on dc that the filter
 * keeps (null: every face), until 128 are held; remembers charSet for
 * SetFontParam. Returns EnumFontFamiliesExA's result.
 * @param dc device context whose fonts are listed
 * @param charSet character set (low byte)
 * @param filter keeps an entry when it returns nonzero; null keeps every entry
 * @return EnumFontFamiliesExA's result */
int QX_API EnumFaces(HDC dc, int charSet, FaceFilter filter);
/** A new menu of the faces, ids firstId + index; null when it cannot be
 * built. An empty table gives an empty menu.
 * @param firstId command id of the first item
 * @return the new menu, or null */
HMENU QX_API CreateFaceMenu(int firstId);
/** Fills *font for a face: lfHeight height, lfWidth height / 2, lfWeight
 * weight, lfCharSet the last EnumFaces character set, PROOF_QUALITY,
 * FIXED_PITCH, the rest 0. A face name longer than 31 bytes is cut (null
 * gives an empty name); a null font is left alone.
 * @param height lfHeight
 * @param weight lfWeight
 * @param faceName the face name, or null
 * @param font the 60-byte LOGFONTA filled, or null */
void QX_API SetFontParam(int height, int weight, const char* faceName, LOGFONTA* font);
#endif
/** Faces held, 0 to 128.
 * @return faces held */
int QX_API NumFaces(void);
/** The name in slot index (an empty string for a slot not yet filled); null
 * for an index outside 0..127.
 * @param index slot of the table, 0..127
 * @return the name, or null */
const char* QX_API GetFaceName(int index);

/** IME composition string. The host owns the record and reads resultText (and
 * readingText) directly. Clause arrays hold runs of byte offsets, each run
 * starting at 0 and ending with the length of the piece it describes.
 * 4632 bytes on the 32-bit target (fields at the offsets the header pins). */
typedef struct ImeTextRecord {
  int resultLength;        /**< bytes in resultText */
  int resultClauseCount;   /**< entries used in resultClauses */
  int readingLength;       /**< bytes in readingText */
  int readingClauseCount;  /**< entries used in readingClauses */
  char resultText[256];    /**< NUL-terminated, code page 932 */
  int resultClauses[512];  /**< clause offsets of resultText */
  char readingText[256];   /**< NUL-terminated reading */
  int readingClauses[512]; /**< clause offsets of readingText */
  int trackClauses;        /**< nonzero: keep readings and clauses */
  int capacity;            /**< the largest resultLength allowed (255 at most) */
} ImeTextRecord;

/** Zeroes the record and starts it with the given strings (null: none; each
 * cut to 255 bytes), the capacity and the clause-tracking flag.
 * @param record the record started (4632-byte ImeTextRecord)
 * @param result the starting result string, or null
 * @param reading the starting reading, or null
 * @param capacity largest result length allowed (255 at most)
 * @param trackClauses nonzero keeps readings and clauses */
void QX_API imm_InitCompositionString(ImeTextRecord* record, const char* result,
                                      const char* reading, int capacity, int trackClauses);
#ifdef _WIN32
/** Takes the result of a WM_IME_COMPOSITION (flags = its lParam) from the
 * input context: the result string (refused whole if it would pass capacity),
 * then, when clauses are tracked, its clauses, reading (refused whole if it
 * would reach 256 bytes) and reading clauses.
 * @param context the input context
 * @param flags the WM_IME_COMPOSITION's lParam
 * @param record the host-owned composition record */
void QX_API imm_GetCompositionString(HIMC context, LPARAM flags, ImeTextRecord* record);
#endif
/** Appends one single-byte character (low byte) unless the result is at
 * capacity; with clauses tracked, also to the reading, each as its own run.
 * @param character the character (low byte)
 * @param record the host-owned composition record */
void QX_API imm_AddChar(int character, ImeTextRecord* record);
/** Removes the last clause (clauses tracked) or the last character (code page
 * 932 lead bytes take two bytes); nothing on an empty record.
 * @param record the host-owned composition record */
void QX_API imm_BackSpace(ImeTextRecord* record);

/** @} */
/** @name Code-page conversion
 * (ANSI is code page 932 here; the generic type is
 * ANSI). Each takes (destination, source, count) and does nothing for a
 * null destination or source or a count of 0 or below other than -1.
 * @{ */

#ifdef _WIN32
/** count = the destination's room in wide characters (bytes for the ANSI
 * destinations), terminator included; -1 sizes it as the source length + 1.
 * The result is always terminated at count - 1 at the latest, so text that
 * does not fit is cut.
 * @param dst destination wide string
 * @param src source ANSI string
 * @param count the destination's room (-1: the source's length + 1) */
void QX_API code_AnsiToWide(WCHAR* dst, const char* src, int count);
/** As code_AnsiToWide.
 * @param dst destination ANSI string
 * @param src source wide string
 * @param count the destination's room (-1: the source's length + 1) */
void QX_API code_WideToAnsi(char* dst, const WCHAR* src, int count);
/** As code_AnsiToWide.
 * @param dst destination wide string
 * @param src source generic string
 * @param count the destination's room (-1: the source's length + 1) */
void QX_API code_GenericToWide(WCHAR* dst, const char* src, int count);
/** As code_AnsiToWide.
 * @param dst destination generic string
 * @param src source wide string
 * @param count the destination's room (-1: the source's length + 1) */
void QX_API code_WideToGeneric(char* dst, const WCHAR* src, int count);
#endif
/** -1 copies the string with its terminator; otherwise exactly count bytes as
 * strncpy does (NUL-filled, unterminated when the source is longer).
 * code_AnsiToGeneric is the same function under a second name.
 * @param dst destination ANSI string
 * @param src source generic string
 * @param count bytes copied, or -1 for the string and its terminator */
void QX_API code_GenericToAnsi(char* dst, const char* src, int count);
/** As code_GenericToAnsi.
 * @param dst destination generic string
 * @param src source ANSI string
 * @param count bytes copied, or -1 for the string and its terminator */
void QX_API code_AnsiToGeneric(char* dst, const char* src, int count);

/** @} */
/** @} */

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
/* audio */
#ifdef _WIN32
static_assert(sizeof(WAVEFORMATEX) == 18, "WAVEFORMATEX");
static_assert(sizeof(ACMSTREAMHEADER) == 84, "ACMSTREAMHEADER");
static_assert(sizeof(AcmDriverEntry) == 8, "AcmDriverEntry");
static_assert(offsetof(AcmDriverEntry, driverId) == 4, "AcmDriverEntry.driverId");
static_assert(offsetof(WaveFile, format) == 4, "WaveFile.format");
static_assert(offsetof(WaveFile, data) == 16, "WaveFile.data");
static_assert(offsetof(WaveFile, dataOffset) == 24, "WaveFile.dataOffset");
static_assert(offsetof(WaveFile, loopStart) == 32, "WaveFile.loopStart");
static_assert(offsetof(WaveFile, loopEnd) == 36, "WaveFile.loopEnd");
static_assert(sizeof(WaveFile) == 40, "WaveFile");
static_assert(sizeof(MIXERCAPSA) == 48, "MIXERCAPSA");
static_assert(sizeof(MIXERLINEA) == 168, "MIXERLINEA");
static_assert(sizeof(MIXERLINECONTROLSA) == 24, "MIXERLINECONTROLSA");
static_assert(sizeof(MIXERCONTROLA) == 148, "MIXERCONTROLA");
static_assert(sizeof(MIXERCONTROLDETAILS) == 24, "MIXERCONTROLDETAILS");
static_assert(offsetof(MixerControlRef, lineControls) == 4, "MixerControlRef.lineControls");
static_assert(offsetof(MixerControlRef, control) == 8, "MixerControlRef.control");
static_assert(sizeof(MixerControlRef) == 12, "MixerControlRef");
static_assert(offsetof(FadeRequest, durationMs) == 12, "FadeRequest.durationMs");
static_assert(offsetof(FadeRequest, targetLevel) == 20, "FadeRequest.targetLevel");
static_assert(sizeof(FadeRequest) == 24, "FadeRequest");
#endif
/* Desktop utilities */
static_assert(offsetof(ImeTextRecord, resultLength) == 0, "ImeTextRecord.resultLength");
static_assert(offsetof(ImeTextRecord, resultClauseCount) == 4, "ImeTextRecord.resultClauseCount");
static_assert(offsetof(ImeTextRecord, readingLength) == 8, "ImeTextRecord.readingLength");
static_assert(offsetof(ImeTextRecord, readingClauseCount) == 12,
              "ImeTextRecord.readingClauseCount");
static_assert(offsetof(ImeTextRecord, resultText) == 16, "ImeTextRecord.resultText");
static_assert(offsetof(ImeTextRecord, resultClauses) == 272, "ImeTextRecord.resultClauses");
static_assert(offsetof(ImeTextRecord, readingText) == 2320, "ImeTextRecord.readingText");
static_assert(offsetof(ImeTextRecord, readingClauses) == 2576, "ImeTextRecord.readingClauses");
static_assert(offsetof(ImeTextRecord, trackClauses) == 4624, "ImeTextRecord.trackClauses");
static_assert(offsetof(ImeTextRecord, capacity) == 4628, "ImeTextRecord.capacity");
static_assert(sizeof(ImeTextRecord) == 4632, "ImeTextRecord");
#ifdef _WIN32
/* The 148-byte DEVMODEA that display modes are read and passed in. */
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == 104, "DEVMODEA.dmBitsPerPel");
static_assert(offsetof(DEVMODEA, dmPelsWidth) == 108, "DEVMODEA.dmPelsWidth");
static_assert(offsetof(DEVMODEA, dmPelsHeight) == 112, "DEVMODEA.dmPelsHeight");
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) == 120, "DEVMODEA.dmDisplayFrequency");
static_assert(offsetof(DEVMODEA, dmPanningWidth) == 148, "DEVMODEA ends at 148 bytes");
static_assert(sizeof(LOGFONTA) == 60, "LOGFONTA");
static_assert(sizeof(WINDOWPLACEMENT) == 44, "WINDOWPLACEMENT");
#endif
#endif

#endif
