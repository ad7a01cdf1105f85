// Sheets of the record forms: the town list; the town form new, modified,
// open elsewhere and changed elsewhere; a footer at three widths; a page laid
// out in columns; the supplementary zones of a customer. The town sheets run on a scratch copy of the model with an
// administrator signed in.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Session.h"
#include "core/Verrous.h"
#include "core/Zones.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/reference/Villes.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Blocs.h"
#include "ui/forms/Villes.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_fiches {

// Sets up form states for the gallery, each by a function that builds the controls and returns
// either an empty function or work to be run later. The town and zone sheets first call Dossier,
// which copies the model base to a temporary directory, opens it on the shared connection, seeds
// it and signs in; a TxEtatVilles owned by the view undoes this when the view goes. They return
// early when that base could not be set up. The footer and column sheets do without it and show
// fixed content.
constexpr int Largeur = 760, Hauteur = 420;

// Holds what a sheet on the scratch base must give back; as a child of the view, it is torn down
// with it. Dossier is set only once the shared connection is open, and so also tells whether there
// is one to close. It is declared first and therefore destroyed last: the directory is removed
// after both connections are closed.
class TxEtatVilles : public QObject {
public:
    using QObject::QObject;
    ~TxEtatVilles() override
    {
        // The session ends while the connections are still open; the second connection then closes
        // before the shared one.
        Session().Fermer();
        if (Autre)
            Autre->Fermer();
        Autre.reset();
        if (Dossier)
            Connexion().Fermer();
        TxVilles::DefinirCheminFichier(QString());
        TxReferences::Vider();
    }
    std::unique_ptr<QTemporaryDir> Dossier;
    std::unique_ptr<TxConnexion> Autre;
    TxParamsConnexion Params;
    // Identifier of NANCY CEDEX, the record opened by the town forms; 0 until Dossier has saved
    // it.
    int32_t Nancy = 0;
};

QString ModeleDesEssais()
{
    // A variable that is set but empty counts as unset, and the file next to the program is used.
    const QString env = qEnvironmentVariable("ZOV_MODELE");
    return !env.isEmpty() ? env : QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
}

TxEtatVilles* Dossier(TxVue* vue)
{
    auto* etat = new TxEtatVilles(vue);
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/VILLES.FDB");
    // On failure the state comes back with its Dossier null, which callers test before going on;
    // the local directory is removed on the way out.
    if (!QFileInfo::exists(ModeleDesEssais()) || !QFile::copy(ModeleDesEssais(), chemin)) {
        std::fprintf(stderr, "Base modèle introuvable (%s) : villes sans dossier\n", ModeleDesEssais().toUtf8().constData());
        return etat;
    }
    // QFile::copy carries the permissions over, so a read-only model would give a copy that cannot
    // be written.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    const QString fichier = dossier->path() + QStringLiteral("/villes-fr.txt");
    QFile f(fichier);
    if (f.open(QIODevice::WriteOnly)) {
        f.write("54000;NANCY;FR\n54500;VANDOEUVRE LES NANCY;FR\n57000;METZ;FR\n");
        f.close();
    }
    TxVilles::DefinirCheminFichier(fichier);
    etat->Params.Chemin = chemin;
    Connexion().Ouvrir(etat->Params);
    // Handed over only after Ouvrir has returned, since the destructor closes the shared
    // connection whenever this is set.
    etat->Dossier = std::move(dossier);
    LectureFondActive = false;
    TxReferences::Vider();
    Connexion().DansTransaction([] {
        // Matching on CODE updates a country the model already holds instead of adding a second
        // one. The three countries come before the company and towns that name them.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('FR', 'France') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('BE', 'Belgique') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM) VALUES ('CH', 'Suisse') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, PAYS) VALUES ('GM', 'Garage Martin', 'FR')"));
    });
    auto ville = [](const char* pays, const char* cp, const char* nom) {
        TxVilleDossier v;
        v.Pays = QString::fromLatin1(pays);
        v.CodePostal = QString::fromLatin1(cp);
        v.Ville = QString::fromUtf8(nom);
        return TxVilles::EnregistrerVille(v);
    };
    etat->Nancy = ville("FR", "54035", "NANCY CEDEX");
    ville("BE", "1000", "BRUXELLES");
    ville("CH", "1204", "GENÈVE");
    ville("FR", "57036", "METZ CEDEX 1");
    ConnecterPatron();
    return etat;
}

// An empty key opens a new record; otherwise the key is the town's identifier as text.
TxVueFicheVille* FicheVille(TxVue* vue, const QString& cle)
{
    auto* f = new TxVueFicheVille(vue);
    f->SetCle(QStringLiteral("PARAM.VILLES.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(cle);
    f->show();
    return f;
}

std::function<void()> PlancheListe(TxVue* vue, bool)
{
    TxEtatVilles* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    auto* liste = new TxVueVilles(vue);
    liste->SetCle(QStringLiteral("PARAM.VILLES"));
    liste->setGeometry(0, 0, vue->Echelle(900), vue->Echelle(Hauteur));
    liste->show();
    // Activation is left to the returned function, after the controls have been built.
    return [liste] { liste->Activer(); };
}

std::function<void()> PlancheNouvelle(TxVue* vue, bool)
{
    if (!Dossier(vue)->Dossier)
        return {};
    FicheVille(vue, QString());
    return {};
}

std::function<void()> PlancheModifiee(TxVue* vue, bool)
{
    TxEtatVilles* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxVueFicheVille* f = FicheVille(vue, QString::number(etat->Nancy));
    // Set after opening, so the field differs from the stored NANCY CEDEX.
    f->ChVille()->SetTexte(QStringLiteral("NANCY CEDEX 9"));
    return {};
}

// Typed while the server went away, then back: the strip of a form in a
// window of its own.
std::function<void()> PlancheServeurAbsent(TxVue* vue, bool retour)
{
    TxEtatVilles* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxVueFicheVille* f = FicheVille(vue, QString::number(etat->Nancy));
    f->ChVille()->SetTexte(QStringLiteral("NANCY CEDEX 9"));
    // No connection is cut: the form is only told of the state. The return case goes through the
    // absence first, so that there is something to come back from.
    f->MontrerEtatConnexion(true);
    if (retour)
        f->MontrerEtatConnexion(false);
    return {};
}

std::function<void()> PlancheVerrouillee(TxVue* vue, bool)
{
    TxEtatVilles* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    // The other workstation is a second connection to the same file, with its own session context.
    // It belongs to the state, so it stays open after this function returns; a local one would be
    // destroyed at that point.
    etat->Autre = std::make_unique<TxConnexion>();
    etat->Autre->Ouvrir(etat->Params);
    PoserContexteSession(2, QStringLiteral("ATELIER-2"), etat->Autre.get());
    TxVerrouInfo info;
    // Taken before the form opens, with the same key and identifier text that FicheVille receives;
    // with either one different, the lock would concern something else.
    TxVerrous::Prendre(QStringLiteral("PARAM.VILLES.FICHE"), QString::number(etat->Nancy), info, etat->Autre.get());
    FicheVille(vue, QString::number(etat->Nancy));
    return {};
}

// The form's own table answers the change detection in this sheet.
class TxFicheVilleSuivie : public TxVueFicheVille {
public:
    using TxVueFicheVille::TxVueFicheVille;

protected:
    bool CibleHistorique(QString& table, int64_t& id) override
    {
        table = QStringLiteral("VILLES");
        id = Ville().Id;
        return id > 0;
    }
};

std::function<void()> PlancheChangee(TxVue* vue, bool)
{
    TxEtatVilles* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    auto* f = new TxFicheVilleSuivie(vue);
    f->SetCle(QStringLiteral("PARAM.VILLES.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(QString::number(etat->Nancy));
    f->show();
    // The entry is written once the form is open, so it comes after what the form has loaded. Its
    // fixed date does not depend on the day of the run. The form is then told of the change by a
    // direct call.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, ACTION, TABLE_CIBLE, ID_CIBLE, "
                                            "HORODATAGE) VALUES (NULL, 'COMPTOIR', 'MODIF', 'VILLES', ?, '2026-03-12 10:24:00')"),
                             {etat->Nancy});
    });
    f->TableChangeeAilleurs(QStringLiteral("VILLES"));
    return {};
}

// A bare form whose footer shows every left-hand button.
class TxFichePied : public TxVueFiche {
public:
    explicit TxFichePied(QWidget* parent) : TxVueFiche(parent) { SetCle(QString()); }

protected:
    // Nothing is read or written, so this form needs no record: the 412 passed to Ouvrir is
    // ignored here.
    void Charger(const QString&) override {}
    QString Ecrire() override { return {}; }
    QString TitreFiche() override { return QStringLiteral("Garage Martin — client 00412"); }
    QString SousTitreFiche() override { return QStringLiteral("Client depuis 2019"); }
    bool CibleHistorique(QString& table, int64_t& id) override
    {
        table = QStringLiteral("TIERS");
        id = 412;
        return true;
    }
    bool ImpressionPossible() override { return true; }
    bool BoutonSecondaire(QString& libelle, int& glyphe, bool& actif) override
    {
        libelle = QStringLiteral("Dupliquer");
        glyphe = 0xE8C8;
        actif = true;
        return true;
    }
};

std::function<void()> PlanchePied(TxVue* vue, bool)
{
    const int largeurs[] = {1000, 760, 560};
    int y = 0;
    for (int l : largeurs) {
        auto* f = new TxFichePied(vue);
        f->setGeometry(0, y, vue->Echelle(l), vue->Echelle(150));
        f->Ouvrir(QStringLiteral("412"));
        f->MarquerModifiee();
        f->show();
        // y is already scaled, so setGeometry takes it as it is. Forms 150 high every 160 start at
        // 0, 160 and 320; the last ends at 470, inside the sheet's 480.
        y += vue->Echelle(160);
    }
    return {};
}

std::function<void()> PlancheBlocs(TxVue* vue, bool)
{
    auto* page = new QWidget(vue);
    page->setGeometry(0, 0, vue->Echelle(680), vue->Echelle(300));
    TxBlocs b(vue, page, 2, 640, 96);
    b.Groupe(0, QStringLiteral("Identité"));
    b.Champ(0, QStringLiteral("Marque"), 60, true)->SetTexte(QStringLiteral("RENAULT"));
    b.Champ(0, QStringLiteral("Modèle"), 60, true)->SetTexte(QStringLiteral("Clio IV"));
    b.Liste(0, QStringLiteral("Énergie"))->Ajouter(QStringLiteral("GO"), QStringLiteral("Gazole"));
    b.Groupe(1, QStringLiteral("Entretien"));
    b.Nombre(1, QStringLiteral("Kilométrage"), 0, true);
    b.Case_(1, QStringLiteral("Marque active"))->SetCoche(true);
    b.Case_(1, QStringLiteral("Suivi constructeur"));
    // Comes after the last control and before Bas is read, as the note is placed 10 under the
    // bottom of the blocks.
    b.Aligner();
    auto* note = new TZov_Etiquette;
    note->SetRole(TxRoleTexte::rtFaible);
    note->SetTexte(QStringLiteral("Les champs se placent sur deux colonnes égales."));
    xPlacer(note, page, 20, b.Bas() + 10, 600, 20);
    page->show();
    return {};
}

// A customer form whose only own page is small: the sheet shows its zones.
class TxFicheZones : public TxVueFiche {
public:
    TxFicheZones(QWidget* parent, qint64 id) : TxVueFiche(parent), FId(id)
    {
        SetCle(QStringLiteral("TIERS.CLIENTS.FICHE"));
        auto* page = new QWidget;
        TxBlocs b(this, page, 1, 600, 96);
        b.Champ(0, QStringLiteral("Nom"), 60, true)->SetTexte(QStringLiteral("Garage Martin"));
        Sections()->Ajouter(QStringLiteral("GENERAL"), QStringLiteral("Général"), page);
        SurveillerControles(this);
    }

protected:
    void Charger(const QString&) override {}
    QString Ecrire() override { return {}; }
    QString TitreFiche() override { return QStringLiteral("Garage Martin — client 00412"); }
    bool CibleHistorique(QString& table, int64_t& id) override
    {
        table = QStringLiteral("TIERS");
        id = FId;
        return true;
    }
    // Must stay the name under which PlancheZones creates its zones and writes their values.
    QString TableZones() override { return QStringLiteral("CLIENT"); }

private:
    qint64 FId;
};

std::function<void()> PlancheZones(TxVue* vue, bool)
{
    if (!Dossier(vue)->Dossier)
        return {};
    struct Definition {
        const char *Nom, *Libelle, *Type;
    };
    const Definition definitions[] = {
        {"REMARQUE", "Remarque", "TEXTE"},          {"REMISE", "Remise accordée (%)", "NOMBRE"},
        {"VISITE", "Dernière visite", "DATE"},      {"FIDELE", "Client fidèle", "OUI_NON"},
        {"COULEUR", "Teinte préférée", "CHOIX"},    {"CODE", "Code interne", "TEXTE"},
        {"PLAFOND", "Plafond d'encours", "NOMBRE"},
    };
    int ordre = 0;
    for (const Definition& d : definitions) {
        TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT"));
        z.Nom = QString::fromLatin1(d.Nom);
        z.Libelle = QString::fromUtf8(d.Libelle);
        z.TypeZone = QString::fromLatin1(d.Type);
        z.Ordre = ++ordre;
        z.Decimales = 2;
        z.Choix = QStringLiteral("Bleu nuit\nGris acier\nRouge");
        if (z.Nom == QLatin1String("CODE")) {
            z.Majuscules = QStringLiteral("TOUTES");
            z.Obligatoire = true;
            // GM-412, the value written below, respects the three constraints: capitals, filled
            // in, 6 characters out of 12.
            z.Longueur = 12;
        }
        TxZones::Creer(z);
    }
    qint64 id = 0;
    Connexion().DansTransaction([&] {
        id = Connexion().ScalaireInt64(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('00412', 'CLIENT') RETURNING ID_TIERS"), {}, 0);
        // Seven values in the order of the definitions: REMISE gets 7.5, FIDELE true, COULEUR one
        // of the listed choices, and PLAFOND an empty variant, which leaves it without a value.
        TxZones::Ecrire(QStringLiteral("CLIENT"), id, TxZones::PourEmplacement(QStringLiteral("CLIENT")),
                        {QStringLiteral("Flotte de 6 utilitaires"), 7.5, QVariant::fromValue(DateHeure::Depuis(2026, 3, 12)),
                         true, QStringLiteral("Gris acier"), QStringLiteral("GM-412"), QVariant()});
    });
    auto* f = new TxFicheZones(vue, id);
    f->setGeometry(0, 0, vue->Echelle(900), vue->Echelle(460));
    f->Ouvrir(QString::number(id));
    // The constructor adds only GENERAL, so this section is asked for after Ouvrir, not before.
    f->Sections()->Activer(QStringLiteral("SUPPLEMENT"));
    f->show();
    return {};
}

// Chained by &&, a sheet is registered only when the previous calls returned true. The sizes
// repeat the unscaled ones used in the functions, so both change together. PlancheServeurAbsent
// goes through lambdas because its second parameter selects the return case and is not the flag
// the gallery passes.
const bool Inscrites = InscrirePlanche(QStringLiteral("villes-liste"), QSize(900, 420), PlancheListe)
    && InscrirePlanche(QStringLiteral("ville-nouvelle"), QSize(760, 420), PlancheNouvelle)
    && InscrirePlanche(QStringLiteral("ville-modifiee"), QSize(760, 420), PlancheModifiee)
    && InscrirePlanche(QStringLiteral("ville-ouverte-ailleurs"), QSize(760, 420), PlancheVerrouillee)
    && InscrirePlanche(QStringLiteral("ville-serveur-absent"), QSize(760, 420),
                       [](TxVue* vue, bool) { return PlancheServeurAbsent(vue, false); })
    && InscrirePlanche(QStringLiteral("ville-connexion-retablie"), QSize(760, 420),
                       [](TxVue* vue, bool) { return PlancheServeurAbsent(vue, true); })
    && InscrirePlanche(QStringLiteral("ville-modifiee-ailleurs"), QSize(760, 420), PlancheChangee)
    && InscrirePlanche(QStringLiteral("fiche-pied"), QSize(1000, 480), PlanchePied)
    && InscrirePlanche(QStringLiteral("fiche-blocs"), QSize(680, 300), PlancheBlocs)
    && InscrirePlanche(QStringLiteral("fiche-zones"), QSize(900, 460), PlancheZones);

} // namespace galerie_planche_fiches

} // namespace zov::test
