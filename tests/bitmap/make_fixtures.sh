#!/bin/sh
# make_fixtures.sh OUT: BMP files of the bitmap tests, written by ImageMagick
# as its BMP writers write them for everyone else. Two pictures: one of 31
# colours (a red-to-blue ramp under a green stripe, 30 x 12, so rows are
# padded) and one of 4 colours (16 x 8); each is also written as a plain
# 24-bit file, the colours every other form of it must show.
set -eu
out=$1
mkdir -p "$out"
cd "$out"
convert -size 12x30 gradient:red-blue -rotate 90 -fill lime -draw "rectangle 0,0 29,2" ramp.png
convert -size 16x8 xc:red -fill lime -draw "rectangle 4,0 7,7" -fill blue -draw "rectangle 8,0 11,7" \
        -fill yellow -draw "rectangle 12,0 15,3" four.png
convert ramp.png -type truecolor BMP3:ramp_rgb24.bmp
convert four.png -type truecolor BMP3:four_rgb24.bmp
# 8 and 4 bits with colour tables: after a 40-byte header and after a
# 124-byte one.
convert ramp.png -type palette -compress none BMP3:ramp_pal8_v3.bmp
convert ramp.png -type palette -compress none BMP:ramp_pal8_v5.bmp
convert four.png -type palette -compress none BMP:four_pal4_v5.bmp
convert ramp.png -type truecolor BMP:ramp_rgb24_v5.bmp
# Forms no loader hands out as pixels: RLE8 rows, OS/2 headers.
convert ramp.png -type palette -compress RLE BMP3:ramp_rle8.bmp
convert ramp.png -type palette BMP2:ramp_os2_pal8.bmp
convert ramp.png -type truecolor BMP2:ramp_os2_rgb24.bmp
# BI_BITFIELDS with the usual masks: 16-bit 5-6-5 and 32-bit with alpha.
convert ramp.png -type truecolor -define bmp:subtype=RGB565 BMP:ramp_rgb565.bmp
convert ramp.png -alpha set -channel A -evaluate set 50% +channel BMP:ramp_argb32.bmp
rm ramp.png four.png
touch fixtures.stamp
