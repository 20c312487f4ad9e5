# The image's platforms, in the order of its index: the configure/build preset
# that builds the program for it, then its OCI os/architecture[/variant].
set(HELLO_IMAGE_PLATFORMS
    gcc=linux/amd64
    arm64=linux/arm64/v8
    armhf=linux/arm/v7
    armel=linux/arm/v5
    i386=linux/386
    ppc64el=linux/ppc64le
    s390x=linux/s390x
    riscv64=linux/riscv64
    mips64el=linux/mips64le
    mipsel=linux/mipsle
    mips=linux/mips
    mips64=linux/mips64
    ppc64=linux/ppc64)
