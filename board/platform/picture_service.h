// The image-resource service: hands out the pictures of a file that tools/pack_pictures.py has packed.
#pragma once

namespace board {

void InstallPictureService();

}  // namespace board
