/*
 * Rereads the session's account in the dossier's database at the moment of a write or an export,
 * and turns a refusal into the sentence the user reads. Verifier is the common path: the rights
 * held by the session are tested first, then EtatEnBase asks the stored procedure, and a refusal
 * from the database is noted in the session before it is raised. Two states belong to each thread:
 * the nesting of save guards, which decides whether a guard checks again, and the chain of named
 * rights, whose innermost text EcritureNommee returns. LeverRefusEcriture takes the other
 * direction, from a database exception back to the same sentences.
 */
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/TacheFond.h"

#include <atomic>

namespace zov {

namespace {

// R_ETAT of SP_DROIT_EN_VIGUEUR. An id no account of the dossier has is a
// tool's session, never a login's (accounts are never deleted).
enum { etAccorde = 0, etInactif = 1, etRetire = 2, etSansCompte = 3 };

// The rank the rule gives to account management: an active administrator.
constexpr int RangAdministrer = 8;

// The saves held on this thread, and whether one of them asked a right.
struct TxEtatFil {
    // Raised only once a guard's check has passed, and lowered by its destructor, so 0 means that
    // no save is held on this thread.
    int Profondeur = 0;
    bool AvecCle = false;
};

thread_local TxEtatFil Fil;
thread_local const TxDroitNomme* Nomme = nullptr;
// Shared by all threads, unlike the two states above, hence atomic; each refusal that is noted
// overwrites it.
std::atomic<bool> gInactifNote{false};

QString Titre(const QString& cle) { return SurTitreFonction ? SurTitreFonction(cle) : QString(); }

// Viewing, exporting and printing are left out: an archive does not block them, so their refusal
// keeps the ordinary sentence.
bool BloqueParArchive(TxDroit d) { return d == dCreer || d == dModifier || d == dSupprimer || d == dValider || d == dTous; }

// Used both for the key a scope names and for the key sent to the procedure, so both have one
// form, cut to 80 characters after normalisation.
QString Normaliser(const QString& cle) { return CleDroitNormalisee(Rogner(cle)).left(80); }

// The rule's verdict for the session's account: inside the caller's
// transaction when one is open, else in a read-only one of its own.
int EtatEnBase(TxConnexion& c, const QString& cle, int droit)
{
    const QString sql = QStringLiteral("EXECUTE PROCEDURE SP_DROIT_EN_VIGUEUR(?, ?, ?)");
    // A negative right sends NULL for both key and right: only the account's state is asked.
    const QVariantList valeurs{Session().Utilisateur().Id, droit < 0 ? QVariant() : QVariant(Normaliser(cle)),
                               droit < 0 ? QVariant() : QVariant(droit)};
    if (c.DansUneTransaction())
        return c.ScalaireEntier(sql, valeurs, etInactif);
    const auto t = c.TransactionLecture();
    TxRequete q(c, *t, sql);
    q.LierPositions(valeurs);
    // No row or a NULL answer counts as an inactive account, so a check without a verdict refuses
    // instead of letting the write through.
    const int etat = !q.Ouvrir() || q.Champ(0).EstNull() ? etInactif : q.Champ(0).Entier();
    q.Fermer();
    t->Valider();
    return etat;
}

// inactif: the account is switched off (everything refused), not narrowed.
[[noreturn]] void LeverCompteModifie(const QString& texte, bool inactif)
{
    // Set before the session is told, so that whatever reacts to the notice already reads the
    // right value from CompteInactifNote.
    gInactifNote = inactif;
    Session().NoterCompteModifie(texte);
    throw EZovCompteModifie(texte);
}

// The session's account against the rule, now.
void Verifier(const QString& cle, int droit)
{
    TxSession& s = Session();
    if (!s.EstOuverte())
        return;
    // Tested before the cast below: rank 8 is no TxDroit, whose values here run from 0 to 7.
    if (droit == RangAdministrer) {
        if (!s.Utilisateur().EstAdmin)
            throw EZovDroitRefuse(Traduire(QStringLiteral("La gestion des comptes est réservée aux administrateurs actifs de ce dossier.")));
    } else if (droit >= 0 && !s.A(cle, TxDroit(droit))) {
        throw EZovDroitRefuse(TexteRefusDroit(cle, TxDroit(droit)));
    }
    // Reached even when the session grants the right, since its copy dates from the login.
    const int etat = EtatEnBase(ConnexionCourante(), cle, droit);
    if (etat == etAccorde || etat == etSansCompte)
        return;
    if (etat == etInactif)
        LeverCompteModifie(TexteCompteInactif(), true);
    LeverCompteModifie(droit == RangAdministrer ? TexteAdministrateurRetire() : TexteDroitRetire(cle, TxDroit(droit)), false);
}

// "D|<rank>|<KEY>" of a named right; -1 and nothing for any other.
int RangNomme(const QString& ecriture, QString& cle)
{
    // "D|2|X" gives rank 2 and key "X". "D|2|" has only four characters and gives -1, as does any
    // "S|" text; cle is then left untouched.
    if (ecriture.size() < 5 || !ecriture.startsWith(QLatin1String("D|")) || ecriture.at(3) != u'|')
        return -1;
    const int rang = ecriture.at(2).unicode() - u'0';
    if (rang < 0 || rang > RangAdministrer)
        return -1;
    cle = ecriture.mid(4);
    return rang;
}

} // namespace

// The rank must stay a single digit, because RangNomme reads it at one fixed position.
TxDroitNomme::TxDroitNomme(const QString& cle, TxDroit droit)
    : TxDroitNomme(QStringLiteral("D|%1|%2").arg(int(droit)).arg(Normaliser(cle)))
{
}

// Scopes form a chain through FPrecedent. They must end in the reverse order of their creation, on
// the thread that created them, or Nomme would point to a dead scope.
TxDroitNomme::TxDroitNomme(QString ecriture) : FEcriture(std::move(ecriture)), FPrecedent(Nomme) { Nomme = this; }

TxDroitNomme::~TxDroitNomme() { Nomme = FPrecedent; }

TxEcritureSansCompte::TxEcritureSansCompte(const char* raison) : TxDroitNomme(QStringLiteral("S|") + QLatin1String(raison)) {}

QString EcritureNommee() { return Nomme ? Nomme->FEcriture : QString(); }

void ExigerDroitEnVigueur(const QString& cle, TxDroit droit) { Verifier(cle, int(droit)); }

void ExigerCompteEnVigueur()
{
    QString cle;
    // With no named right, rang is -1 and cle stays empty: only the account is checked.
    const int rang = RangNomme(EcritureNommee(), cle);
    Verifier(cle, rang);
}

void ExigerAdministrateurEnVigueur() { Verifier(QString(), RangAdministrer); }

double RemiseMaxEnVigueur()
{
    const TxSession& s = Session();
    if (!s.EstOuverte())
        return -1;
    // The LEFT JOIN keeps an account that has no group. The account's own value wins: own NULL and
    // group 15 give 15.
    TxRequete q(ConnexionCourante(), QStringLiteral("SELECT U.EST_ADMIN, COALESCE(U.REMISE_MAX, G.REMISE_MAX) "
                                                    "FROM UTILISATEURS U LEFT JOIN GROUPES G ON G.ID_GROUPE = U.ID_GROUPE "
                                                    "WHERE U.ID_UTILISATEUR = ?"));
    q.Lier(0, s.Utilisateur().Id);
    // No account of this number: a tool's session, as the session itself says.
    if (!q.Ouvrir())
        return s.RemiseMax();
    // An administrator has no limit even when a value is stored, and neither has an account with
    // both values NULL.
    if (q.Champ(0).Booleen(false) || q.Champ(1).EstNull())
        return -1;
    return q.Champ(1).Double();
}

void LeverRefusEcriture(const std::exception& e, const QString& ecriture)
{
    const QString nom = NomExceptionBase(e);
    // Returning normally means the error is not one of this rule's; the caller still has to handle
    // it.
    if (nom.isEmpty() || !nom.startsWith(QLatin1String("E_ECRITURE_"), Qt::CaseInsensitive))
        return;
    if (nom.compare(QLatin1String("E_ECRITURE_COMPTE_INACTIF"), Qt::CaseInsensitive) == 0)
        LeverCompteModifie(TexteCompteInactif(), true);
    if (nom.compare(QLatin1String("E_ECRITURE_DROIT_RETIRE"), Qt::CaseInsensitive) == 0) {
        QString cle;
        const int rang = RangNomme(ecriture, cle);
        // Without a named right there is nothing to cite as withdrawn, so the refusal is said and
        // flagged as an inactive account.
        LeverCompteModifie(rang == RangAdministrer ? TexteAdministrateurRetire()
                           : rang >= 0             ? TexteDroitRetire(cle, TxDroit(rang))
                                                   : TexteCompteInactif(),
                           rang < 0);
    }
    throw EZov(Traduire(QStringLiteral("Cette écriture ne nomme ni un compte de ce dossier ni un outil du logiciel : elle est "
                                       "refusée. Reconnectez-vous.")));
}

TxDroitEnVigueur::TxDroitEnVigueur(const QString& cle, TxDroit droit) { Poser(cle, int(droit)); }

TxDroitEnVigueur::TxDroitEnVigueur() { Poser(QString(), -1); }

void TxDroitEnVigueur::Poser(const QString& cle, int droit)
{
    const bool avecCle = droit >= 0;
    // A guard without a key followed by a nested one with a key checks twice; after a first guard
    // with a key, nested ones check nothing, even for another right.
    if (Fil.Profondeur == 0 || (avecCle && !Fil.AvecCle)) {
        // Inside the save's own transaction: one is opened for the check
        // when the caller has none.
        TxConnexion& c = ConnexionCourante();
        if (c.DansUneTransaction())
            Verifier(cle, droit);
        else
            c.DansTransaction([&] { Verifier(cle, droit); });
    }
    // The thread's state changes only after the check: when it throws, the destructor does not
    // run, and nothing is left to undo.
    FAvaitCle = Fil.AvecCle;
    Fil.AvecCle = Fil.AvecCle || avecCle;
    ++Fil.Profondeur;
    FPose = true;
}

TxDroitEnVigueur::~TxDroitEnVigueur()
{
    if (!FPose)
        return;
    --Fil.Profondeur;
    // Restores what the enclosing guard had, so a key asked by a nested save does not count for
    // the next one.
    Fil.AvecCle = FAvaitCle;
}

QString TexteRefusDroit(const QString& cle, TxDroit droit)
{
    const QString titre = Titre(cle);
    // The hook is tested before it is called, as it may be unset.
    if (BloqueParArchive(droit) && SurArchiveOuverte() && SurArchiveOuverte()())
        return titre.isEmpty()
            ? Traduire(QStringLiteral("Ce dossier est une archive, ouverte en lecture seule : rien ne s'y enregistre."))
            : Format(Traduire(QStringLiteral("« %s » : ce dossier est une archive, ouverte en lecture seule ; rien ne s'y "
                                             "enregistre.")),
                     {titre});
    const QString remede = Traduire(QStringLiteral("un administrateur du dossier peut vous le donner (Administration ▸ "
                                                   "Utilisateurs et droits)."));
    if (droit == dVoir)
        return titre.isEmpty()
            ? Traduire(QStringLiteral("Cette fonction est réservée aux comptes qui en ont le droit : ")) + remede
            : Format(Traduire(QStringLiteral("« %s » est réservé aux comptes qui en ont le droit : ")), {titre}) + remede;
    // Indexed by the right's numeric value: the order must follow TxDroit, and a new right needs
    // its entry here.
    static const char* const gestes[] = {"Consulter", "Créer",      "Modifier", "Supprimer",
                                         "Valider",   "Tout gérer", "Exporter", "Imprimer"};
    const QString geste = Traduire(QString::fromUtf8(gestes[int(droit)]));
    return titre.isEmpty()
        ? Format(Traduire(QStringLiteral("%s ici est réservé aux comptes qui en ont le droit : ")), {geste}) + remede
        : Format(Traduire(QStringLiteral("%s dans « %s » est réservé aux comptes qui en ont le droit : ")), {geste, titre})
            + remede;
}

QString TexteCompteInactif()
{
    return Traduire(QStringLiteral("Votre compte n'est plus actif dans ce dossier : il a été modifié depuis votre connexion. "
                                   "Reconnectez-vous."));
}

QString TexteDroitRetire(const QString& cle, TxDroit droit)
{
    const QString titre = Titre(cle);
    if (titre.isEmpty())
        return Format(Traduire(QStringLiteral("Votre compte n'a plus le droit de %s dans cette fonction : il a été modifié "
                                              "depuis votre connexion. Reconnectez-vous.")),
                      {LibelleDroit(droit)});
    return Format(Traduire(QStringLiteral("Votre compte n'a plus le droit de %s dans « %s » : il a été modifié depuis votre "
                                          "connexion. Reconnectez-vous.")),
                  {LibelleDroit(droit), titre});
}

bool CompteInactifNote() { return gInactifNote.load(); }

QString TexteAdministrateurRetire()
{
    return Traduire(QStringLiteral("Votre compte n'est plus administrateur actif de ce dossier : il a été modifié depuis votre "
                                   "connexion. Reconnectez-vous."));
}

} // namespace zov
