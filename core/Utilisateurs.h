#pragma once
// The user accounts of a dossier: the first administrator, creation and
// changes, the login with its failure count and temporary lock-out,
// password changes, stored rights and fine options of an account, and the
// database side of the support unlock of an administrator password.
// Every write that manages accounts checks again, inside its transaction,
// that the signed-in user is still an active administrator.
#include "core/CodesDeblocage.h"
#include "core/Groupes.h"
#include "core/Session.h"

#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxFicheUtilisateur {
    int32_t Id = 0;
    QString Code;
    QString Nom;
    QString Email;
    bool EstAdmin = false;
    bool Actif = true;
    DateHeure DerniereConnexion;
    DateHeure VerrouJusqua;
    bool Verrouille = false;
    int32_t EchecsConnexion = 0;
    DateHeure CreeLe;
    DateHeure MotDePasseChangeLe; // 0 when the password is to be changed
    bool MotDePasseAChanger = false;
    int32_t IdGroupe = 0;
    QString GroupeLibelle;
    int32_t VoitPrixAchat = 0; // -1 as the group, 0 hidden, 1 visible
    double RemiseMax = 0;      // -1 as the group
    int32_t VersionLigne = 0;

    void Vider();
    bool Existant() const { return Id > 0; }
    bool EstVerrouille() const { return Verrouille; }
};

class TxUtilisateurs {
public:
    TxUtilisateurs() = delete;

    static constexpr int EchecsAvantVerrou = 5;
    static constexpr int MinutesVerrou = 15;
    static constexpr int LongueurMinAdmin = 10;
    static constexpr int LongueurMaxMdp = 256;
    static constexpr int LongueurMaxCode = 20;
    static constexpr int EssaisMotDePasseActuel = 3;

    // Reading
    static TxFicheUtilisateur Lire(int32_t id);
    static TxFicheUtilisateur NouvelleFiche();
    static bool CodeExiste(const QString& code);
    static QVector<TxCodeLibelle> ListerActifs();
    static bool AucunCompteActif();
    // No active account anyone has made their own yet: none at all, or
    // only accounts still on the empty password they were created with.
    static bool AucunCompteEtabli();
    static bool DoitChangerMotDePasse(int32_t id);
    static int NbDroitsPropres(int32_t id);
    static QVector<TxSociete> SocieteActive();
    static int LongueurMinMdp(bool estAdmin);
    static int LongueurMinMdpCompte(int32_t id);

    // Login
    static int32_t CreerAdministrateurInitial();
    static bool NomADefinir(const QString& nom);
    static TxUtilisateur Authentifier(const QString& code, const QString& motDePasse);
    static void JournaliserConnexion(int32_t id, bool succes, const QString& detail);
    // The dossier's own journal notes its deletion and its author (0: a
    // dossier without accounts), before the folder moves.
    static void JournaliserSuppressionDossier(int32_t auteur, const QString& codeDossier);

    // Writing
    static int32_t Creer(const QString& code, const QString& nom, const QString& email, const QString& motDePasse,
                         bool estAdmin, bool aChanger);
    static void Modifier(TxFicheUtilisateur& fiche, const QStringList& clesFonctions);
    static void PoserNom(int32_t id, const QString& nom);
    static void ChangerMotDePasse(int32_t id, const QString& motDePasse);
    static void ReinitialiserMotDePasse(int32_t id, const QString& motDePasse, bool aChanger);
    static void Deverrouiller(int32_t id);
    static void ReglerLongueurMinMdp(int longueur);

    // Current password of the signed-in user
    static bool VerifierMotDePasse(int32_t id, const QString& motDePasse);
    static int EssaisRestants();
    static bool VerifierMotDePasseActuel(const QString& motDePasse);

    // Shared check and journal
    static void ExigerAdministrateurActif();
    static void JournaliserModifCompte(int32_t id, const QString& detail, int32_t auteur);

    // Stored rights and fine options of an account
    static TxDictionnaireDroits LireDroits(int32_t id);
    static void EnregistrerDroits(int32_t id, const QVector<TxDroitFonction>& droits);
    static int PoserDroitsParDefaut(int32_t id, const QStringList& cles);
    static void PoserGroupe(int32_t id, int32_t idGroupe);
    static TxOptionsFines LireOptionsFines(int32_t id);
    static void PoserOptionsFines(int32_t id, int voitPrixAchat, double remiseMax);

    // Support unlock of an administrator password
    static TxDemandeDeblocage DemandeDeblocage(const QString& code);
    static QDate VerifierDeblocage(const QString& code, const QString& reponse, const QVector<TxClePublique>& cles);
    static void Debloquer(const QString& code, const QString& reponse, const QString& motDePasse,
                          const QVector<TxClePublique>& cles);
    static QStringList DeblocagesRecents(DateHeure depuis);
};

// SQL expressions of the journal's author, workstation ("SCRIPT" when
// unset) and function key, read from the session's context variables.
QString SqlContexteAuteur();
QString SqlContextePoste();
QString SqlContexteFonction();

} // namespace zov
