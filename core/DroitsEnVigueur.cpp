#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/TacheFond.h"

namespace zov {

namespace {

// R_ETAT of SP_DROIT_EN_VIGUEUR. An id no account of the dossier has is a
// tool's session, never a login's (accounts are never deleted).
enum { etAccorde = 0, etInactif = 1, etRetire = 2, etSansCompte = 3 };

// The saves held on this thread, and whether one of them asked a right.
struct TxEtatFil {
    int Profondeur = 0;
    bool AvecCle = false;
};

thread_local TxEtatFil Fil;

QString Titre(const QString& cle) { return SurTitreFonction ? SurTitreFonction(cle) : QString(); }

bool BloqueParArchive(TxDroit d) { return d == dCreer || d == dModifier || d == dSupprimer || d == dValider || d == dTous; }

// Inside the caller's transaction (its own when none is open).
void Verifier(const QString& cle, int droit)
{
    TxSession& s = Session();
    if (!s.EstOuverte())
        return;
    if (droit >= 0 && !s.A(cle, TxDroit(droit)))
        throw EZovDroitRefuse(TexteRefusDroit(cle, TxDroit(droit)));
    TxConnexion& c = ConnexionCourante();
    const QString k = CleDroitNormalisee(Rogner(cle)).left(80);
    int etat = etAccorde;
    c.DansTransaction([&] {
        etat = c.ScalaireEntier(QStringLiteral("EXECUTE PROCEDURE SP_DROIT_EN_VIGUEUR(?, ?, ?)"),
                                {s.Utilisateur().Id, droit < 0 ? QVariant() : QVariant(k),
                                 droit < 0 ? QVariant() : QVariant(droit)},
                                etInactif);
    });
    if (etat == etAccorde || etat == etSansCompte)
        return;
    const QString texte = etat == etRetire ? TexteDroitRetire(cle, TxDroit(droit)) : TexteCompteInactif();
    s.NoterCompteModifie(texte);
    throw EZovCompteModifie(texte);
}

} // namespace

TxDroitEnVigueur::TxDroitEnVigueur(const QString& cle, TxDroit droit) { Poser(cle, int(droit)); }

TxDroitEnVigueur::TxDroitEnVigueur() { Poser(QString(), -1); }

void TxDroitEnVigueur::Poser(const QString& cle, int droit)
{
    const bool avecCle = droit >= 0;
    if (Fil.Profondeur == 0 || (avecCle && !Fil.AvecCle))
        Verifier(cle, droit);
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
    Fil.AvecCle = FAvaitCle;
}

QString TexteRefusDroit(const QString& cle, TxDroit droit)
{
    const QString titre = Titre(cle);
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

} // namespace zov
