#include "ImageLibrary.h"

#include <IL/il.h>

void initImageLibrary() {
    static bool done = false;
    if (done) return;
    done = true;
    ilInit();
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_LOWER_LEFT);
}
