// The title emblem: cgademo's dove in this program's colours, with one line
// more, a tucked foot under the belly. White body and wings outlined in
// colour 15 with colour-8 feathers and leaves, a colour-9 eye; its glint is
// plotted in colour 7 and, as plot combines by exclusive-or here, shows
// 9 XOR 7 = 14.
#include "programs/common/dove.h"
#include "programs/tandemo/tandemo.h"

void title_picture() { draw_dove({15, 8, 9, 7, true}); }
