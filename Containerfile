# The image of hello for one platform: the stripped program and nothing else.
# image/assemble.cmake builds it once per platform, from a folder holding only
# that platform's program, and joins them in one index.
FROM scratch
ARG VERSION
ARG DESCRIPTION
LABEL org.opencontainers.image.title="hello" \
      org.opencontainers.image.description="$DESCRIPTION" \
      org.opencontainers.image.version="$VERSION" \
      org.opencontainers.image.licenses="MIT"
COPY --chmod=0755 --chown=0:0 hello /hello
# The program needs no privilege: a numeric user, nobody, so that every
# runtime starts it unprivileged unasked, and a cluster that admits only
# non-root images can check it without a passwd file.
USER 65534:65534
ENTRYPOINT ["/hello"]
