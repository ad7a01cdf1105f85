#pragma once
// The ports of the one-click authorization's return, moved for a test to
// three consecutive loopback ports found free: the registered ones are the
// platform's, and two test runs on one machine (or a test beside a person's
// program) would each take them from the other. Below the system's range of
// local ports, a connection never holds one of them for itself. Put back to
// the registered ones when the object goes.
#include "einvoice/Accord.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

namespace zov::test {

class TxPortsAccordLibres {
public:
    // Three ports in a row, so that a test can hold the first ones.
    static constexpr int Nombre = 3;

    TxPortsAccordLibres()
    {
        std::mt19937 alea{std::random_device{}()};
        std::uniform_int_distribution<int> debut(20000, 32000 - Nombre);
        for (int essai = 0; essai < 200 && !FPremier; ++essai) {
            const int p = debut(alea);
            bool libres = true;
            for (int i = 0; i < Nombre && libres; ++i)
                libres = Libre(p + i);
            if (libres)
                FPremier = p;
        }
        if (FPremier)
            DefinirPortsAccord(FPremier, FPremier + Nombre - 1);
    }
    ~TxPortsAccordLibres() { RetablirPortsAccord(); }
    TxPortsAccordLibres(const TxPortsAccordLibres&) = delete;
    TxPortsAccordLibres& operator=(const TxPortsAccordLibres&) = delete;

    // 0 when no three ports in a row were free.
    int Premier() const { return FPremier; }
    int Dernier() const { return FPremier ? FPremier + Nombre - 1 : 0; }

    static bool Libre(int port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        const bool libre = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return libre;
    }

private:
    int FPremier = 0;
};

} // namespace zov::test
