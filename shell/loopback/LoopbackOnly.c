/* LoopbackOnly: a preload library that keeps one listening port on the
 * loop-back address. Qt's VNC platform listens on every address of the machine;
 * the demo preloads this library (LD_PRELOAD) and names the port in
 * KV_LOOPBACK_PORT, so the live window is served to this machine only.
 *
 * It wraps bind(): a bind of that port to the wildcard address ("0.0.0.0", or
 * "::" for a dual-stack socket) is made to 127.0.0.1 instead (as "::ffff:127.0.0.1"
 * on an IPv6 socket, which still takes IPv4 clients). Every other bind passes
 * unchanged. Without KV_LOOPBACK_PORT it changes nothing. */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>

typedef int (*bind_function)(int, const struct sockaddr*, socklen_t);

static int guarded_port(void)
{
    const char* text = getenv("KV_LOOPBACK_PORT");
    return text ? atoi(text) : 0;
}

int bind(int socket, const struct sockaddr* address, socklen_t length)
{
    static bind_function real_bind;
    if (!real_bind)
        real_bind = (bind_function)dlsym(RTLD_NEXT, "bind");
    const int port = guarded_port();
    if (port > 0 && address && address->sa_family == AF_INET && length >= sizeof(struct sockaddr_in)) {
        struct sockaddr_in local;
        memcpy(&local, address, sizeof local);
        if (ntohs(local.sin_port) == port && local.sin_addr.s_addr == htonl(INADDR_ANY)) {
            local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            return real_bind(socket, (const struct sockaddr*)&local, sizeof local);
        }
    }
    if (port > 0 && address && address->sa_family == AF_INET6 && length >= sizeof(struct sockaddr_in6)) {
        struct sockaddr_in6 local;
        memcpy(&local, address, sizeof local);
        if (ntohs(local.sin6_port) == port && memcmp(&local.sin6_addr, &in6addr_any, sizeof in6addr_any) == 0) {
            inet_pton(AF_INET6, "::ffff:127.0.0.1", &local.sin6_addr);
            return real_bind(socket, (const struct sockaddr*)&local, sizeof local);
        }
    }
    return real_bind(socket, address, length);
}
