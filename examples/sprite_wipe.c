/* sprite_wipe.c - a sprite composited over a background with a colour key,
 * then wiped in over a dark screen with a timed mask, frame by frame, into a
 * window. Prints the window's pixels it checks; exit code 0 when they show
 * the finished scene (a WM_QUIT ends it early, with exit code 0, as it would
 * end a game).
 *
 *   i686-w64-mingw32-gcc sprite_wipe.c $(pkg-config --cflags --libs qx_utility) \
 *       -lgdi32 -luser32 -o sprite_wipe.exe
 */
#include <stdio.h>
#include <windows.h>

#include "qx_utility.h"

enum { kWidth = 160, kHeight = 120, kSpriteX = 50, kSpriteY = 30, kSpriteSide = 60 };

int main(void) {
  WNDCLASSA wc = {0};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(NULL);
  wc.lpszClassName = "qx_sprite_wipe";
  RegisterClassA(&wc);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "sprite_wipe", WS_POPUP | WS_VISIBLE, 800, 560,
                                kWidth, kHeight, NULL, NULL, wc.hInstance, NULL);
  HDC windowDc = GetDC(window);

  /* Surfaces: the dark screen, the background, the sprite (black is its
   * transparent colour), the finished scene, the mask and the frame shown. */
  DibSurface dark = {0}, sprite = {0}, scene = {0}, mask = {0}, frame = {0};
  RGBQUAD greys[256];
  for (int i = 0; i < 256; ++i) {
    RGBQUAD grey = {(BYTE)i, (BYTE)i, (BYTE)i, 0};
    greys[i] = grey;
  }
  if (!BufferDIBSection(windowDc, kWidth, kHeight, 24, NULL, &dark) ||
      !BufferDIBSection(windowDc, kSpriteSide, kSpriteSide, 24, NULL, &sprite) ||
      !BufferDIBSection(windowDc, kWidth, kHeight, 24, NULL, &scene) ||
      !BufferDIBSection(windowDc, kWidth, kHeight, 8, greys, &mask) ||
      !BufferDIBSection(windowDc, kWidth, kHeight, 24, NULL, &frame)) {
    fprintf(stderr, "sprite_wipe: no DIB sections\n");
    return 1;
  }
  FillAlpha(&dark, 0, 0, kWidth, kHeight, RGB(20, 20, 20), 256);
  FillAlpha(&scene, 0, 0, kWidth, kHeight, RGB(40, 80, 200), 256);
  FillAlpha(&sprite, 0, 0, kSpriteSide, kSpriteSide, RGB(0, 0, 0), 256);
  ColorEllipse(&sprite, 0, 0, kSpriteSide, kSpriteSide, RGB(255, 160, 0), NULL, 0, 0, 256);
  ColorKeyBlt(&scene, kSpriteX, kSpriteY, kSpriteSide, kSpriteSide, &sprite, 0, 0);

  /* The mask's weight grows from left to right, so the wipe runs that way. */
  const int stride = BytesPerLine(&mask.info->bmiHeader);
  for (int row = 0; row < kHeight; ++row)
    for (int x = 0; x < kWidth; ++x) mask.pixels[row * stride + x] = (BYTE)(x * 255 / (kWidth - 1));

  /* About a second of frames: time runs from 0 to 511 by the clock. */
  const DWORD start = GetTickCount();
  int time = 0;
  while (time < 511) {
    time = (int)(GetTickCount() - start) / 2;
    if (time > 511) time = 511;
    MaskTimeAlphaBlt(&frame, 0, 0, kWidth, kHeight, &dark, 0, 0, &scene, 0, 0, &mask, 0, 0, time);
    BitBlt(windowDc, 0, 0, kWidth, kHeight, frame.dc, 0, 0, SRCCOPY);
    PeekWindowMessage(); /* the frame loop's pump: a WM_QUIT ends the program */
    Sleep(10);
  }
  GdiFlush();

  const COLORREF centre =
      GetPixel(windowDc, kSpriteX + kSpriteSide / 2, kSpriteY + kSpriteSide / 2);
  const COLORREF corner = GetPixel(windowDc, 5, 5);
  printf("sprite centre 0x%06lx, corner 0x%06lx\n", (unsigned long)centre, (unsigned long)corner);
  const int ok = centre == RGB(255, 160, 0) && corner == RGB(40, 80, 200);
  puts(ok ? "the window shows the finished scene" : "the window does not show the scene");

  DeleteBitmapData(&frame);
  DeleteBitmapData(&mask);
  DeleteBitmapData(&scene);
  DeleteBitmapData(&sprite);
  DeleteBitmapData(&dark);
  ReleaseDC(window, windowDc);
  DestroyWindow(window);
  return ok ? 0 : 1;
}
