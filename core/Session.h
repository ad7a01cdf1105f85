#pragma once
// The process-wide session: who is signed in, the company of the open
// dossier, this workstation's name, the user's rights per function key and
// the user's fine options. Every screen asks it before opening or acting.
#include "core/Types.h"

#include <QHash>
#include <QString>

#include <exception>
#include <functional>

namespace zov {

// Rights per function key (dotted, upper-cased: "ACHATS.COMMANDES.FICHE").
using TxDictionnaireDroits = QHash<QString, TxDroits>;

class TxSession {
public:
    static TxSession& Instance();
    static void Liberer();

    TxSession(const TxSession&) = delete;
    TxSession& operator=(const TxSession&) = delete;

    const TxUtilisateur& Utilisateur() const { return FUtilisateur; }
    const TxSociete& Societe() const { return FSociete; }
    const QString& Poste() const { return FPoste; }
    DateHeure OuverteLe() const { return FOuverteLe; }

    void Ouvrir(const TxUtilisateur& utilisateur); // leaves the rights as they are
    void Fermer();
    bool EstOuverte() const { return FUtilisateur.Id > 0; }
    void DefinirSociete(const TxSociete& societe);
    void DefinirDroits(const TxDictionnaireDroits& droits);
    void DefinirOptions(const TxOptionsFines& options);

    bool VoitPrixAchat() const;
    double RemiseMax() const; // -1: no limit
    bool RemiseAdmise(double remise) const;

    // Open to every account: ACCUEIL, and viewing and changing its own
    // settings on PARAM.PREFERENCES and PARAM.MESSAGERIE.
    bool A(const QString& cle, TxDroit droit) const;
    // On the exact key only: no parent key, no archive, no special key.
    bool AExplicite(const QString& cle, TxDroit droit) const;
    // Raises EZovDroitRefuse when A refuses.
    void Exiger(const QString& cle, TxDroit droit) const;

    static bool EstSessionDistante();

    // The database said this account changed since its login (a save was
    // refused): kept, with the sentence said, until the session closes;
    // SurCompteModifie hears the first time.
    void NoterCompteModifie(const QString& texte);
    bool CompteModifie() const { return !FCompteModifie.isEmpty(); }
    const QString& TexteCompteModifie() const { return FCompteModifie; }

private:
    TxSession();
    TxUtilisateur FUtilisateur;
    TxSociete FSociete;
    TxDictionnaireDroits FDroits;
    QString FPoste;
    DateHeure FOuverteLe;
    TxOptionsFines FOptions;
    QString FCompteModifie;
};

TxSession& Session();

// Hook slots filled at start-up by the parts the session must not depend on.
// True when the open database is an archive kept for reading.
std::function<bool()>& SurArchiveOuverte();
// True when the exception is a database condition the schema foresees.
std::function<bool(const std::exception&)>& SurErreurPrevue();

// Called, from any thread, the first time a session learns that its
// account changed (the main window says it in its strip).
inline std::function<void()> SurCompteModifie;
// The title a person reads for a function key: its screen's, else its
// nearest parent's; empty when none has one (filled by the navigation).
inline std::function<QString(const QString& cle)> SurTitreFonction;
// The label of a right in a sentence: "consulter", "créer", "modifier"…
QString LibelleDroit(TxDroit droit);

// Right keys are upper-cased with the user's locale.
QString CleDroitNormalisee(const QString& cle);

// The workstation name: computed once by the session.
QString NomPosteCourant();
// The rule behind it, from the parts this machine gives: in a remote
// session the user name upper-cased, else the client's name, else the
// computer's; "INCONNU" when empty; 60 characters at most.
QString NomPosteDepuis(bool distante, const QString& ordinateur, const QString& client, const QString& utilisateur);

} // namespace zov
