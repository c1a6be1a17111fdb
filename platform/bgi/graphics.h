// The BGI graphics kernel: the calls the program makes, with their classic
// names and constants, drawing into the virtual PC's planar video memory
// through the same registers the program's own drawing uses.
//
// One mode: VGA / VGAMED, 640 x 350, 16 colours, two pages (page p at segment
// A000h + p * 800h). Every call leaves the graphics controller in write mode
// 0, replace, enable set/reset 0, bit mask FFh, and the map mask at 0Fh, and
// expects that state on entry. Calls that reach the card before initgraph
// draw nothing and report grNoInitGraph; refused arguments change nothing
// and report grError (or the named error) through graphresult.
#pragma once

namespace bgi {

// Drivers and modes.
constexpr int DETECT = 0;
constexpr int VGA = 9;
constexpr int VGALO = 0, VGAMED = 1, VGAHI = 2;

// graphresult codes.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grInvalidDriver = -4;
constexpr int grInvalidMode = -10;
constexpr int grError = -11;  // an argument out of range; the call changed nothing
constexpr int grInvalidFont = -13;

// Fill patterns and text.
constexpr int EMPTY_FILL = 0, SOLID_FILL = 1;
constexpr int DEFAULT_FONT = 0, SMALL_FONT = 2;
constexpr int HORIZ_DIR = 0, VERT_DIR = 1;
constexpr int LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2;
constexpr int TOP_TEXT = 2, BOTTOM_TEXT = 0;

constexpr int MAXCOLORS = 15;
struct palettetype {
  unsigned char size;
  signed char colors[MAXCOLORS + 1];
};

struct textsettingstype {
  int font;
  int direction;
  int charsize;
  int horiz;
  int vert;
};

// The driver and font images linked into the program, for registering.
extern const unsigned char EGAVGA_driver[];
extern const unsigned char small_font[];
int registerbgidriver(const void* driver);  // driver number, or < 0
int registerbgifont(const void* font);      // font number, or < 0

// DETECT chooses VGA / VGAMED. On failure *driver holds the error too, and
// graphics mode is not entered (grNotDetected: the host has no display).
void initgraph(int* driver, int* mode, const char* path);
int graphresult();  // the last error, cleared by reading
void closegraph();
int getgraphmode();
char* getmodename(int mode);
int getmaxx();
int getmaxy();
void getaspectratio(int* xasp, int* yasp);

void setactivepage(int page);
void setvisualpage(int page);
void setviewport(int left, int top, int right, int bottom, int clip);
void clearviewport();

void setallpalette(const palettetype* palette);
void getpalette(palettetype* palette);
void setpalette(int colour, int value);
void setrgbpalette(int colour_register, int red, int green, int blue);

void setcolor(int colour);
int getcolor();
void setfillstyle(int pattern, int colour);  // EMPTY_FILL (colour 0) or SOLID_FILL
void bar(int left, int top, int right, int bottom);
void line(int x1, int y1, int x2, int y2);
void putpixel(int x, int y, int colour);
unsigned getpixel(int x, int y);

// HORIZ_DIR, sizes 1..10. DEFAULT_FONT keeps its 8 x 8 metrics but is not
// drawn; SMALL_FONT is the stroked font (sizes 4 and 5 are its design sizes).
void settextstyle(int font, int direction, int charsize);
void settextjustify(int horiz, int vert);
void gettextsettings(textsettingstype* settings);
int textwidth(const char* text);
int textheight(const char* text);
void outtextxy(int x, int y, const char* text);

}  // namespace bgi
