#pragma once
// A port of 127.0.0.1 whose connections never complete, for the tests of
// the network clients. Header only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zov::test {

// A port of 127.0.0.1 whose connections never complete: it listens with
// the smallest queue, filled by two connections nobody takes, so the
// kernel drops the next SYN.
class TxPortPlein {
public:
    TxPortPlein()
    {
        FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (FEcoute < 0 || ::bind(FEcoute, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(FEcoute, 0) != 0
            || ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        FPort = ntohs(a.sin_port);
        for (int& c : FPris) {
            c = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            (void)::connect(c, reinterpret_cast<sockaddr*>(&a), n);
        }
        ::usleep(200000);
    }
    ~TxPortPlein()
    {
        for (int c : FPris)
            if (c >= 0)
                ::close(c);
        if (FEcoute >= 0)
            ::close(FEcoute);
    }
    TxPortPlein(const TxPortPlein&) = delete;
    TxPortPlein& operator=(const TxPortPlein&) = delete;
    int Port() const { return FPort; }

private:
    int FEcoute = -1;
    int FPris[2] = {-1, -1};
    int FPort = 0;
};

} // namespace zov::test
