// Subpixel morphological anti-aliasing, for cameras that ask for it.
@shader Hidden/Qel/SMAA
@include smaa
