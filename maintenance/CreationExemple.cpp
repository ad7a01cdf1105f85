// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "maintenance/CreationExemple.h"
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/DossierProvisoire.h"
#include "core/Format.h"
#include "core/Journal.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "core/Utilisateurs.h"
#include "data/catalogue/Depots.h"
#include "maintenance/JeuExemple.h"

#include <QFileInfo>

#include <openssl/rand.h>

namespace zov {

namespace {

const QString CodeAdministrateur = QStringLiteral("Administrateur");
const QString CodeEmploye = QStringLiteral("employe");

void Ecrire(const QString& sql, const QVariantList& params = {})
{
    Connexion().Executer(sql, params);
}

} // namespace

void TxCreationExemple::Installer()
{
    TxExemple::InstallerConstructeur(
        [](const QString& code, const QString& nom, const QString& jeu, const TxJournalExemple& journal) {
            return CreerDossier(code, nom, jeu, journal);
        });
}

QString TxCreationExemple::MotDePasseAleatoire()
{
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    constexpr int taille = int(sizeof(alphabet)) - 1;
    // Bytes at or above the largest multiple of the alphabet's size are
    // drawn again: every character stays equally likely.
    constexpr int plafond = 256 - 256 % taille;
    QString r;
    while (r.size() < 16) {
        unsigned char octets[32];
        if (RAND_bytes(octets, int(sizeof octets)) != 1)
            throw EZov(Traduire(QStringLiteral("Le générateur aléatoire du système ne répond pas : aucun mot de passe n'a pu être tiré.")));
        for (unsigned char o : octets)
            if (o < plafond && r.size() < 16)
                r += QLatin1Char(alphabet[o % taille]);
    }
    return r;
}

void TxCreationExemple::VerifierLignesDuLogiciel()
{
    // The model and the upgrade ship these rows; a sample set only adds its
    // own beside them.
    struct Lignes {
        const char* Table;
        const char* Quoi;
        QStringList Codes;
    };
    const Lignes attendues[] = {
        {"TVA", "codes de TVA",
         {QStringLiteral("N20"), QStringLiteral("I10"), QStringLiteral("R55"), QStringLiteral("P21"), QStringLiteral("EXO"),
          QStringLiteral("LIC"), QStringLiteral("EXPORT")}},
        {"CATEGORIES_VENTE", "catégories de vente", {QStringLiteral("FR"), QStringLiteral("UE"), QStringLiteral("EXPORT")}},
        {"PAYS", "pays", {QStringLiteral("FR")}},
        {"DEVISES", "devise", {QStringLiteral("EUR")}},
        {"ETATS_SUIVI", "état de suivi", {QStringLiteral("ANNULE")}},
    };
    QStringList manque;
    for (const Lignes& l : attendues) {
        QStringList absents;
        for (const QString& code : l.Codes)
            if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CODE = ?").arg(QLatin1String(l.Table)), {code}, 0) == 0)
                absents << code;
        if (!absents.isEmpty())
            manque << Traduire(QString::fromUtf8(l.Quoi)) + u' ' + absents.join(QStringLiteral(", "));
    }
    if (TxDepots::Principal() <= 0)
        manque << Traduire(QStringLiteral("dépôt principal"));
    if (!manque.isEmpty())
        throw EZov(Format(Traduire(QStringLiteral("Le dossier n'a pas les lignes de référence du logiciel (%s) : "
                                                  "mettez-le à niveau avant d'y poser un jeu d'exemple.")),
                          {manque.join(QStringLiteral(" ; "))}));
}

void TxCreationExemple::AssurerSociete(const QString& code, const QString& nom)
{
    Connexion().DansTransaction([&] {
        if (Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM SOCIETES"), {}, 0) == 0)
            Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES (?, ?)"), {code, nom});
    });
}

void TxCreationExemple::CreerComptes(const QString& motAdministrateur, const QString& motEmploye, const TxJournalExemple& journal)
{
    const auto noter = [&](const QString& modele, const QString& code) {
        if (journal)
            journal(Format(Traduire(modele), {code}));
    };
    if (!TxUtilisateurs::CodeExiste(CodeAdministrateur)) {
        TxUtilisateurs::Creer(CodeAdministrateur, Traduire(QStringLiteral("Administrateur")), QString(), motAdministrateur, true, true);
        noter(QStringLiteral("Compte %s créé (mot de passe communiqué à la création)"), CodeAdministrateur);
    }
    if (TxUtilisateurs::CodeExiste(CodeEmploye))
        return;
    const int32_t id = TxUtilisateurs::Creer(CodeEmploye, Traduire(QStringLiteral("Employé")), QString(), motEmploye, false, false);
    TxUtilisateurs::PoserDroitsParDefaut(id, {QStringLiteral("TIERS"), QStringLiteral("VEHICULES"), QStringLiteral("CATALOGUE"),
                                              QStringLiteral("VENTES"), QStringLiteral("ACHATS"), QStringLiteral("STOCKS")});
    noter(QStringLiteral("Compte %s créé (mot de passe communiqué à la création), sans les paramètres ni l'administration"), CodeEmploye);
}

void TxCreationExemple::OuvrirSessionAdministrateur()
{
    const int32_t id =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = ?"), {CodeAdministrateur}, 0);
    if (id <= 0)
        return;
    TxUtilisateur u;
    u.Id = id;
    u.Code = CodeAdministrateur;
    u.Nom = CodeAdministrateur;
    u.EstAdmin = true;
    Session().Ouvrir(u);
    PoserContexteSession(id, Session().Poste());
}

TxDossierExemple TxCreationExemple::CreerDossier(const QString& code, const QString& nomDonne, const QString& jeu,
                                                 const TxJournalExemple& journal)
{
    // Built for no person until its administrator signs in.
    const TxEcritureSansCompte exemple("EXEMPLE");
    QString nom = nomDonne.trimmed();
    if (nom.isEmpty() && jeu.compare(QLatin1String("rivura"), Qt::CaseInsensitive) == 0)
        nom = QStringLiteral("Rorade Exemple");
    if (nom.isEmpty())
        nom = QStringLiteral("Société Exemple");

    TxDossierExemple r;
    r.MotDePasseAdministrateur = MotDePasseAleatoire();
    r.MotDePasseEmploye = MotDePasseAleatoire();
    // Built in a hidden folder and moved under its code only once complete:
    // a build stopped part-way leaves no dossier nobody can sign in to.
    TxDossier d;
    try {
        d = CreerDossierProvisoire(code, nom);
        if (journal)
            journal(Format(Traduire(QStringLiteral("Dossier %s créé : %s")), {d.Code, d.Chemin}));

        const bool sessionOuverte = Session().EstOuverte();
        const TxUtilisateur utilisateur = Session().Utilisateur();
        Connexion().Fermer();
        Connexion().Ouvrir(ParamsProvisoire(d));
        struct Retour {
            bool Session;
            TxUtilisateur Utilisateur;
            ~Retour()
            {
                Connexion().Fermer();
                if (Session)
                    zov::Session().Ouvrir(Utilisateur);
                else
                    zov::Session().Fermer();
            }
        } retour{sessionOuverte, utilisateur};

        // Without a company row the flag would sit nowhere and no cap apply.
        AssurerSociete(d.Code, nom);
        TxExemple::Marquer(true);
        VerifierLignesDuLogiciel();
        CreerComptes(r.MotDePasseAdministrateur, r.MotDePasseEmploye, journal);
        OuvrirSessionAdministrateur();
        TxJeuExemple::JouerJeu(jeu, d.Code, nom, journal, QFileInfo(d.Chemin).absolutePath());
        RecalculerStatistiquesIndex(Connexion()); // the tables are no longer empty
        Connexion().Fermer(); // before its folder moves
        r.Chemin = MettreEnPlace(d, 1).Chemin;
        if (journal)
            journal(Traduire(QStringLiteral("Dossier d'exemple prêt.")));
    } catch (...) {
        AbandonnerProvisoire(d);
        r.Effacer();
        throw;
    }
    return r;
}

} // namespace zov
