#pragma once
// A signed-in user for the shell's tests, and a fresh navigation tree:
// everything is put back when the test ends.
#include "core/Session.h"
#include "ui/shell/Navigation.h"

#include <QStringList>

namespace zov::test {

class TxSessionEssai {
public:
    // An administrator: every right.
    TxSessionEssai() : TxSessionEssai(true, {}) {}
    // A user with dVoir on these keys (every other right refused); a key
    // written "-KEY" gets an empty set.
    explicit TxSessionEssai(const QStringList& cles) : TxSessionEssai(false, cles) {}
    ~TxSessionEssai()
    {
        Session().Fermer();
        Session().DefinirDroits({});
        Session().DefinirOptions({});
        SurTitreFonction = nullptr;
        TxNavigation::Liberer();
    }
    TxSessionEssai(const TxSessionEssai&) = delete;
    TxSessionEssai& operator=(const TxSessionEssai&) = delete;

private:
    TxSessionEssai(bool admin, const QStringList& cles)
    {
        TxNavigation::Liberer();
        // Refusals name screens by their titles, as in the program.
        SurTitreFonction = [](const QString& cle) { return TitreFonction(cle); };
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.Nom = QStringLiteral("Camille Martin");
        u.EstAdmin = admin;
        TxDictionnaireDroits droits;
        for (const QString& c : cles) {
            if (c.startsWith(u'-'))
                droits.insert(CleDroitNormalisee(c.mid(1)), TxDroits());
            else
                droits.insert(CleDroitNormalisee(c), TxDroits{dVoir});
        }
        TxOptionsFines options;
        options.VoitPrixAchat = true;
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
        Session().DefinirOptions(options);
    }
};

} // namespace zov::test
