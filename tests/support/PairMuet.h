#pragma once
// A peer on 127.0.0.1 that takes every connection and never answers: a
// server that hangs without a word (its kernel takes the bytes, nothing
// comes back). Port() is 0 when it could not listen.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zov::test {

class TxPairMuet {
public:
    TxPairMuet()
    {
        FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in adresse{};
        adresse.sin_family = AF_INET;
        adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t taille = sizeof adresse;
        if (FEcoute >= 0 && ::bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0
            && ::listen(FEcoute, 16) == 0 && ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &taille) == 0)
            FPort = ntohs(adresse.sin_port);
    }
    ~TxPairMuet()
    {
        if (FEcoute >= 0)
            ::close(FEcoute);
    }
    TxPairMuet(const TxPairMuet&) = delete;
    TxPairMuet& operator=(const TxPairMuet&) = delete;
    int Port() const { return FPort; }

private:
    int FEcoute = -1;
    int FPort = 0;
};

} // namespace zov::test
