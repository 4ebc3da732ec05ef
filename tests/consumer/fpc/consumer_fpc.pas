{ A host as Free Pascal builds it: qx_utility.dll bound by name through
  external cdecl declarations, its records declared here with C packing and
  their sizes checked by the compiler, and every call made under the Pascal
  runtime's own floating-point settings, which unmask the x87 invalid
  operation, divide by zero and overflow exceptions. Each call is checked for
  its result, for leaving the stack pointer where it was, for raising no
  exception and for leaving the x87 control word and MXCSR as they were. }
program consumer_fpc;

{$mode objfpc}{$H+}
{$asmmode intel}
{$PACKRECORDS C}

uses
  SysUtils, Math, Windows;

const
  Dll = 'qx_utility.dll';

type
  PSingleArray = ^TSingleArray;
  TSingleArray = array[0..1023] of Single;

  TSplineCurve = record
    segmentCount: LongInt;
    knotX, knotY, coefB, coefC, coefD: PSingleArray;
  end;

  TParticle = record
    size: LongInt;
    x, y, vx, vy, life: Double;
    decay, homeX, homeY: LongInt;
    emitCount: LongWord;
  end;
  PParticleArray = ^TParticleArray;
  TParticleArray = array[0..1023] of TParticle;

  TParticleMatters = record
    emitX, emitY: LongInt;
    flags: LongWord;
    area: TRect;
    aliveCount, emitLimit: LongInt;
    rebirthLimit: LongWord;
    count, maxAlive, sizeStart, sizeEnd, life, decayBase, speed: LongInt;
    direction: Double;
    spread: LongInt;
    accelScale: Double;
    scatter: LongInt;
    emitPercent, decayRandom: LongWord;
    speedRandom: LongInt;
    jitterX, jitterY: LongWord;
    particles: PParticleArray;
  end;
  PParticleMatters = ^TParticleMatters;

  TDibSurface = record
    fileHeader: array[0..6] of Word; { BITMAPFILEHEADER, 14 bytes }
    info: Pointer;
    pixels: PByte;
    bitmap: HBITMAP;
    dc: HDC;
  end;

  TMixerControlRef = record
    line, lineControls, control: Pointer;
  end;

{$if SizeOf(TSplineCurve) <> 24}{$error TSplineCurve is not 24 bytes}{$endif}
{$if SizeOf(TParticle) <> 64}{$error TParticle is not 64 bytes}{$endif}
{$if SizeOf(TParticleMatters) <> 128}{$error TParticleMatters is not 128 bytes}{$endif}
{$if SizeOf(TDibSurface) <> 32}{$error TDibSurface is not 32 bytes}{$endif}
{$if SizeOf(TMixerControlRef) <> 12}{$error TMixerControlRef is not 12 bytes}{$endif}

function InitSpline(var curve: TSplineCurve; segmentCount: LongInt): LongInt; cdecl; external Dll;
procedure BuildSpline(var curve: TSplineCurve); cdecl; external Dll;
function CalcSpline(var curve: TSplineCurve; t: Single): Single; cdecl; external Dll;
procedure DeleteSpline(var curve: TSplineCurve); cdecl; external Dll;
function fl_SetFilePointer(f: THandle; position: Int64): LongInt; cdecl; external Dll;
function fl_GetFilePointer(f: THandle): QWord; cdecl; external Dll;
function BufferDIBSection(dc: HDC; width, height, bitCount: LongInt; colors: Pointer;
  var surface: TDibSurface): LongInt; cdecl; external Dll;
function DeleteBitmapData(var surface: TDibSurface): LongInt; cdecl; external Dll;
procedure FillAlpha(var dst: TDibSurface; x, y, width, height: LongInt; colour: LongWord;
  alpha: LongInt); cdecl; external Dll;
procedure ReviseHSB(var surface: TDibSurface; x, y, width, height: LongInt;
  hue, saturation, brightness: Double; absolute: LongInt); cdecl; external Dll;
procedure BilinearBlt(var dst: TDibSurface; x, y, width, height: LongInt; var src: TDibSurface;
  srcX, srcY, srcWidth, srcHeight: LongInt); cdecl; external Dll;
procedure ColorEllipse(var dst: TDibSurface; x, y, width, height: LongInt; colour: LongWord;
  mask: Pointer; maskX, maskY, strength: LongInt); cdecl; external Dll;
procedure ptc_SetCondition(driftX, driftY, accelY, accelX: Double; reseed: LongInt); cdecl;
  external Dll;
function ptc_CreatePowder(flags, rebirthLimit: LongWord; x, y, count, sizeStart, sizeEnd, life,
  decayBase, speed: LongInt; direction: Double; spread: LongInt; accelScale: Double;
  scatter: LongInt; emitPercent, decayRandom: LongWord; speedRandom: LongInt;
  jitterX, jitterY: LongWord): PParticleMatters; cdecl; external Dll;
procedure ptc_Create(elapsedMs: LongWord; set_: PParticleMatters); cdecl; external Dll;
function ptc_Move(elapsedMs: LongWord; set_: PParticleMatters): LongInt; cdecl; external Dll;
procedure ptc_DeleteParticleMatters(set_: PParticleMatters); cdecl; external Dll;
function mixer_CloseDevice: LongInt; cdecl; external Dll;
function mixer_GetMixCntlInfo(dstType, srcType, ctlType: LongWord): TMixerControlRef; cdecl;
  external Dll;

const
  PTC_EMIT_ALL = $080;
  MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4;
  QX_MIXER_DESTINATION_ITSELF = $1000;
  MIXERCONTROL_CONTROLTYPE_VOLUME = $50030001;

var
  failures: Integer = 0;
  hostControl: Word;
  hostMxcsr: LongWord;
  mark: PtrUInt;

procedure Expect(ok: Boolean; const what: string);
begin
  if not ok then
  begin
    Inc(failures);
    WriteLn('  FAILED: ', what);
  end;
end;

var
  afterMark: PtrUInt;

procedure Checked(const call: string);
begin
  Expect(afterMark = mark, 'stack pointer kept across ' + call);
  Expect(Get8087CW = hostControl, Format('x87 control word kept across %s (%.4x)',
    [call, Get8087CW]));
  Expect(GetMXCSR = hostMxcsr, Format('MXCSR kept across %s (%.8x)', [call, GetMXCSR]));
end;

{ Before a call: its caller's stack pointer. After it: the same stack
  pointer, and the runtime's floating-point settings as they were. Both read
  the pointer the caller had when calling them, without a frame of their own. }
procedure Before; assembler; nostackframe;
asm
  lea ecx, [esp + 4]
  mov mark, ecx
end;

procedure After(const call: string); assembler; nostackframe;
asm
  lea ecx, [esp + 4]
  mov afterMark, ecx
  jmp Checked
end;

procedure CheckSplines;
const
  ordinaryX: array[0..2] of Single = (0, 1, 2);
  ordinaryY: array[0..2] of Single = (0, 1, 0);
  farY: array[0..2] of Single = (1e30, -1e30, 1e30);
var
  curve: TSplineCurve;
  y: Single;
  i: Integer;
begin
  FillChar(curve, SizeOf(curve), 0);
  Before; Expect(InitSpline(curve, 2) = 1, 'InitSpline of two segments'); After('InitSpline');
  if curve.knotX = nil then Exit;
  Move(ordinaryX, curve.knotX^, SizeOf(ordinaryX));
  Move(ordinaryY, curve.knotY^, SizeOf(ordinaryY));
  Before; BuildSpline(curve); After('BuildSpline');
  Before; y := CalcSpline(curve, 0.5); After('CalcSpline');
  Expect(y = 0.6875, 'CalcSpline(0.5) of the knots 0, 1, 0 is 0.6875');
  Before; y := CalcSpline(curve, Infinity); After('CalcSpline(+inf)');
  Before; y := CalcSpline(curve, NaN); After('CalcSpline(NaN)');
  Expect(y = 0, 'CalcSpline(NaN) falls in no segment: 0');
  { Values of +-1e30: the evaluation overflows a float. }
  Move(farY, curve.knotY^, SizeOf(farY));
  Before; BuildSpline(curve); After('BuildSpline of +-1e30');
  Before; y := CalcSpline(curve, 1.5); After('CalcSpline of +-1e30');
  Before; y := CalcSpline(curve, 1e30); After('CalcSpline at 1e30');
  Expect(IsInfinite(y) or IsNaN(y), 'CalcSpline at 1e30 of +-1e30 values overflows');
  Before; DeleteSpline(curve); After('DeleteSpline');
  { Knots from 1e-30 to 1e30. }
  Before; Expect(InitSpline(curve, 12) = 1, 'InitSpline of 12 segments'); After('InitSpline');
  if curve.knotX = nil then Exit;
  for i := 0 to 12 do
  begin
    curve.knotX^[i] := Power(10, 5 * i - 30);
    curve.knotY^[i] := Power(10, 30 - 5 * i);
  end;
  Before; BuildSpline(curve); After('BuildSpline of knots from 1e-30 to 1e30');
  Before; y := CalcSpline(curve, 3e29); After('CalcSpline of knots from 1e-30 to 1e30');
  Before; DeleteSpline(curve); After('DeleteSpline');
end;

procedure CheckFilePositions;
var
  path: array[0..MAX_PATH] of Char;
  f: THandle;
  position: QWord;
begin
  GetTempPathA(MAX_PATH - 32, path);
  StrCat(path, 'qx_consumer_fpc.bin');
  f := CreateFileA(path, GENERIC_READ or GENERIC_WRITE, 0, nil, CREATE_ALWAYS,
    FILE_ATTRIBUTE_NORMAL, 0);
  Expect(f <> INVALID_HANDLE_VALUE, 'the temporary file opens');
  if f = INVALID_HANDLE_VALUE then Exit;
  Before; Expect(fl_SetFilePointer(f, 5000000123) = 1, 'fl_SetFilePointer past 4 GB');
  After('fl_SetFilePointer');
  Before; position := fl_GetFilePointer(f); After('fl_GetFilePointer');
  Expect(position = 5000000123, 'fl_GetFilePointer gives all 64 bits back');
  CloseHandle(f);
  DeleteFileA(path);
end;

procedure CheckSurfaces;
var
  work, large: TDibSurface;
  p: PByte;
begin
  FillChar(work, SizeOf(work), 0);
  FillChar(large, SizeOf(large), 0);
  Before; Expect(BufferDIBSection(0, 4, 2, 24, nil, work) = 1, 'BufferDIBSection of 4 x 2');
  After('BufferDIBSection');
  Before; Expect(BufferDIBSection(0, 1024, 1024, 24, nil, large) = 1,
    'BufferDIBSection of 1024 x 1024'); After('BufferDIBSection');
  if (work.pixels = nil) or (large.pixels = nil) then Exit;
  Before; FillAlpha(work, 0, 0, 4, 2, $0000FF, 256); After('FillAlpha');
  Before; ReviseHSB(work, 0, 1, 1, 1, 0.5, 0.0, 0.0, 0); After('ReviseHSB');
  p := work.pixels; { the bottom row comes first }
  Expect((p[0] = 255) and (p[1] = 255) and (p[2] = 0), 'ReviseHSB turns red half round to cyan');
  Before; ReviseHSB(work, 0, 0, 4, 2, 1e30, -1e30, 1e30, 0); After('ReviseHSB of +-1e30');
  Before; BilinearBlt(large, 0, 0, 1024, 1024, work, 0, 0, 1, 1); After('BilinearBlt 1x1 up');
  Before; BilinearBlt(work, 0, 0, 1, 1, large, 0, 0, 1024, 1024); After('BilinearBlt down');
  Before; ColorEllipse(large, -(1 shl 23), -(1 shl 23), 1 shl 24, 1 shl 24, $123456, nil, 0, 0,
    200); After('ColorEllipse of a huge box');
  Before; DeleteBitmapData(large); After('DeleteBitmapData');
  Before; DeleteBitmapData(work); After('DeleteBitmapData');
end;

{ Doubles among nineteen arguments; a constant-size effect (sizeStart equal
  to sizeEnd) and the largest speeds. }
procedure CheckParticles;
const
  far: Double = 1e30;
var
  set_: PParticleMatters;
  step, alive: Integer;
begin
  Before; ptc_SetCondition(far, -far, far, -far, 0); After('ptc_SetCondition');
  Before;
  set_ := ptc_CreatePowder(PTC_EMIT_ALL, 0, 16, 8, 8, 4, 4, 255, 40, High(LongInt), far, 180,
    far, 0, 100, 3, 5, 2, 2);
  After('ptc_CreatePowder');
  Expect(set_ <> nil, 'ptc_CreatePowder makes a set');
  if set_ = nil then Exit;
  Expect((set_^.count = 8) and (set_^.sizeStart = 4) and (set_^.accelScale = far),
    'the set''s fields read back through the Pascal record');
  alive := 0;
  for step := 1 to 3 do
  begin
    Before; ptc_Create(16, set_); After('ptc_Create');
    Before; alive := ptc_Move(16, set_); After('ptc_Move of a constant size');
  end;
  Expect(alive = 1, 'particles are alive after three steps');
  Expect(set_^.particles^[0].size = 4, 'a constant-size particle keeps its size');
  Before; ptc_DeleteParticleMatters(set_); After('ptc_DeleteParticleMatters');
  Before; ptc_SetCondition(0, 0, 0, 0, 0); After('ptc_SetCondition');
end;

{ A 12-byte record returned through the hidden pointer, many times over. }
procedure CheckMixerRecord;
var
  ref: TMixerControlRef;
  i: Integer;
begin
  Before; mixer_CloseDevice; After('mixer_CloseDevice');
  Before;
  for i := 1 to 1000 do
    ref := mixer_GetMixCntlInfo(MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
      QX_MIXER_DESTINATION_ITSELF, MIXERCONTROL_CONTROLTYPE_VOLUME);
  After('1000 calls of mixer_GetMixCntlInfo');
  Expect((ref.line = nil) and (ref.lineControls = nil) and (ref.control = nil),
    'mixer_GetMixCntlInfo without a mixer gives three nils');
end;

procedure Run(const name: string; check: TProcedure);
begin
  try
    check();
  except
    on e: Exception do Expect(False, name + ' raised ' + e.ClassName + ': ' + e.Message);
  end;
end;

begin
  hostControl := Get8087CW;
  hostMxcsr := GetMXCSR;
  WriteLn(Format('consumer_fpc: x87 control word %.4x, MXCSR %.8x', [hostControl, hostMxcsr]));
  Expect((hostControl and $0D) = 0, 'the runtime unmasks invalid, divide by zero and overflow');
  Run('splines', @CheckSplines);
  Run('file positions', @CheckFilePositions);
  Run('surfaces', @CheckSurfaces);
  Run('particles', @CheckParticles);
  Run('mixer record', @CheckMixerRecord);
  if failures <> 0 then
  begin
    WriteLn('consumer_fpc: ', failures, ' failed');
    Halt(1);
  end;
  WriteLn('consumer_fpc: every check passed');
end.
