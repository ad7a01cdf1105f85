/*
 * Checks that preferences are normalised, bounded, cached and turned into typed values, and that
 * the catalogue describing them is coherent. Most cases write through TxPreferences, then read
 * back both through it and by direct SQL, to tell the cache from the stored rows. Values fall back
 * to a default when they are missing or unreadable. The catalogue cases need no database and work
 * on the definitions alone, though one of them changes the process-wide locale and must put it
 * back.
 */
#include "core/Connexion.h"
#include "core/OptionsAffichage.h"
#include "core/Preferences.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QLocale>

using namespace zov;
using namespace zov::test;

namespace {

class Preferences : public TestBaseEmbarquee {
protected:
    // The session goes first, while the database of the case still exists. The default locale is
    // shared by the whole process, so a case that changed it would otherwise alter the number
    // formats of the next ones.
    void TearDown() override
    {
        Session().Fermer();
        QLocale::setDefault(QLocale::c());
        TestBaseEmbarquee::TearDown();
    }
    // Going through a second connection skips the key normalisation, the length check and the
    // cache of TxPreferences, so the main connection is not aware of the change.
    void Stocker(const QString& cle, const QString& valeur)
    {
        // Written behind the store's back, as another workstation would.
        auto autre = AutrePoste();
        autre->DansTransaction([&] {
            autre->Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?) MATCHING (CLE)"), {cle, valeur});
        });
    }
    QString MessageDe_(const std::function<void()>& f) { return zov::test::Refus(f); }
};

TEST_F(Preferences, CleNormaliseeValeurRognee)
{
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("  stock.multi_depot "), QStringLiteral("NON")), QStringLiteral("NON"));
    TxPreferences::Ecrire(QStringLiteral("Stock.Multi_Depot"), QStringLiteral("  oui "));
    // The key is stored trimmed and in upper case. The value is only trimmed, its case being kept.
    EXPECT_EQ(Texte(QStringLiteral("SELECT CLE || '=' || VALEUR FROM PARAMETRES WHERE UPPER(CLE) STARTING WITH 'STOCK.'")), QStringLiteral("STOCK.MULTI_DEPOT=oui"));
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("NON")), QStringLiteral("oui"));
    EXPECT_TRUE(TxPreferences::MultiDepot());
    // Blanks trim to nothing, and an empty value removes the preference, so the default applies
    // again.
    TxPreferences::Ecrire(QStringLiteral("stock.multi_depot"), QStringLiteral("   "));
    EXPECT_FALSE(TxPreferences::Existe(QStringLiteral("STOCK.MULTI_DEPOT")));
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("NON")), QStringLiteral("NON"));
    // Upper-casing has to cover accented letters too, or the two spellings would be different
    // keys.
    TxPreferences::Ecrire(QStringLiteral("compte.été"), QStringLiteral("x"));
    EXPECT_TRUE(TxPreferences::Existe(QStringLiteral("COMPTE.ÉTÉ")));
}

TEST_F(Preferences, LongueursDesClesEtDesValeurs)
{
    // 2 + 58 characters make exactly 60, the longest key accepted. One more letter is refused on
    // writing, but reading it gives the default without an error.
    const QString soixante = QStringLiteral("A.") + QString(58, u'B');
    TxPreferences::Ecrire(soixante.toLower(), QStringLiteral("1"));
    EXPECT_TRUE(TxPreferences::Existe(soixante));
    const QString soixanteEtUne = soixante + u'C';
    EXPECT_EQ(MessageDe_([&] { TxPreferences::Ecrire(soixanteEtUne, QStringLiteral("1")); }),
              QStringLiteral("La clé de préférence \"%1\" dépasse 60 caractères.").arg(soixanteEtUne));
    EXPECT_EQ(MessageDe_([&] { TxPreferences::Ecrire(QStringLiteral("  "), QStringLiteral("1")); }), QStringLiteral("Une préférence a une clé."));
    // A key no row can hold reads as not set.
    EXPECT_EQ(TxPreferences::Lire(soixanteEtUne, QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(TxPreferences::Existe(soixanteEtUne));

    const QString quarante(40, u'v');
    TxPreferences::Ecrire(QStringLiteral("T.V"), quarante);
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("T.V"), QString()), quarante);
    EXPECT_ANY_THROW(TxPreferences::Ecrire(QStringLiteral("T.V"), QString(41, u'w')));
    // After the refusal of 41 characters, the row is read directly and then through Lire, because
    // neither the stored value nor the cached one may have changed.
    EXPECT_EQ(Texte(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'T.V'")), quarante);
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("T.V"), QString()), quarante);
    EXPECT_ANY_THROW(TxPreferences::Ecrire(QStringLiteral("T.NOUVELLE"), QString(41, u'w')));
    EXPECT_FALSE(TxPreferences::Existe(QStringLiteral("T.NOUVELLE")));

    // A longer value kept by another unit is read by its first 40 characters.
    Stocker(QStringLiteral("SORTIE.DOSSIER"), QString(100, u'x'));
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("SORTIE.DOSSIER"), QString()), QString(40, u'x'));
}

TEST_F(Preferences, Nombre)
{
    // Comma and point are both decimal marks. A negative number becomes 0, and so does a negative
    // default (-2 gives 0). Text that is no number gives the default, and "inf" is treated the
    // same way although some parsers accept it.
    const struct {
        const char* Valeur;
        double Defaut, Attendu;
    } cas[] = {
        {"12,5", 1, 12.5}, {"12.5", 1, 12.5}, {"-3", 1, 0}, {"douze", 7, 7}, {nullptr, 7, 7}, {nullptr, -2, 0}, {"inf", 3, 3},
    };
    for (const auto& c : cas) {
        if (c.Valeur)
            TxPreferences::Ecrire(QStringLiteral("T.N"), QString::fromLatin1(c.Valeur));
        else
            TxPreferences::Supprimer(QStringLiteral("T.N"));
        EXPECT_DOUBLE_EQ(TxPreferences::Nombre(QStringLiteral("t.n"), c.Defaut), c.Attendu) << (c.Valeur ? c.Valeur : "(rien)");
    }
}

TEST_F(Preferences, CacheDeLaConnexion)
{
    // This first read caches that the key is absent, before the other connection writes it.
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("X.Y"), QStringLiteral("d")), QStringLiteral("d"));
    Stocker(QStringLiteral("X.Y"), QStringLiteral("ailleurs"));
    EXPECT_TRUE(TxPreferences::Existe(QStringLiteral("X.Y")));
    // Existe has just seen the new row, but Lire still answers from the cache. What was cached is
    // the absence and not the default handed out, which is why another default comes back as
    // given.
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("X.Y"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("X.Y"), QStringLiteral("autre")), QStringLiteral("autre"));
    // Closing and reopening drops the cache, and the value written elsewhere is seen at last.
    Connexion().Fermer();
    Connexion().Ouvrir(FBase->Params());
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("X.Y"), QStringLiteral("d")), QStringLiteral("ailleurs"));

    // Another dossier: nothing of this one is served.
    BaseDeTest autreDossier;
    Connexion().Ouvrir(autreDossier.Params());
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("X.Y"), QStringLiteral("d")), QStringLiteral("d"));
    // The other database is destroyed at the end of this case, so the connection has to leave it
    // first.
    Connexion().Ouvrir(FBase->Params());
}

TEST_F(Preferences, EcritureAnnuleeAvecLaTransaction)
{
    TxPreferences::Ecrire(QStringLiteral("T.A"), QStringLiteral("avant"));
    // This read puts "avant" in the cache. Without it the case would not show that the rollback
    // also protects the cached value.
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("T.A"), QString()), QStringLiteral("avant"));
    EXPECT_THROW(Connexion().DansTransaction([&] {
        TxPreferences::Ecrire(QStringLiteral("T.A"), QStringLiteral("apres"));
        throw EZov(QStringLiteral("abandon"));
    }),
                 EZov);
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("T.A"), QString()), QStringLiteral("avant"));
}

TEST_F(Preferences, PreferencesDUtilisateur)
{
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    // 0 stands for no user: reading gives the default and deleting does nothing, but writing is
    // refused because the row would belong to nobody.
    EXPECT_EQ(TxPreferences::LireUtilisateur(0, QStringLiteral("COMPTE.INFOBULLES"), QStringLiteral("OUI")), QStringLiteral("OUI"));
    EXPECT_FALSE(TxPreferences::ExisteUtilisateur(0, QStringLiteral("COMPTE.INFOBULLES")));
    EXPECT_EQ(MessageDe_([&] { TxPreferences::EcrireUtilisateur(0, QStringLiteral("COMPTE.INFOBULLES"), QStringLiteral("NON")); }),
              QStringLiteral("Une préférence d'utilisateur a un utilisateur."));
    EXPECT_NO_THROW(TxPreferences::SupprimerUtilisateur(0, QStringLiteral("COMPTE.INFOBULLES")));

    EXPECT_TRUE(TxPreferences::Infobulles());
    EXPECT_TRUE(TxPreferences::RechercheBandeau());
    TxPreferences::EcrireUtilisateur(paul, QStringLiteral(" compte.infobulles "), QStringLiteral(" non "));
    TxPreferences::EcrireUtilisateur(paul, QStringLiteral("COMPTE.RECHERCHE_BANDEAU"), QStringLiteral("NON"));
    // The same key written twice must update its row, so the count below is 2 for two keys, not 3.
    TxPreferences::EcrireUtilisateur(paul, QStringLiteral("COMPTE.RECHERCHE_BANDEAU"), QStringLiteral("NON"));
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES_UTILISATEURS WHERE ID_UTILISATEUR = ?"), {paul}), 2);
    // No session is open yet, so the general answer ignores Paul's choice and only the call that
    // names him sees it. Once his session is open, both of his settings apply.
    EXPECT_TRUE(TxPreferences::Infobulles());
    EXPECT_FALSE(TxPreferences::InfobullesPour(paul));
    OuvrirSessionDe(paul);
    EXPECT_FALSE(TxPreferences::Infobulles());
    EXPECT_FALSE(TxPreferences::RechercheBandeau());

    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.LIGNES_COLOREES"), QStringLiteral("aucune"));
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.LOUPES"), QStringLiteral("TOUJOURS"));
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.TRAIT_COLONNES"), QStringLiteral("NON"));
    // Copies the stored preferences into the shared display options, including those of the open
    // session's user. TraitLignes and Animations were never written and keep their default of
    // true, while "aucune" becomes 2 for the coloured rows.
    TxPreferences::AppliquerAffichage();
    EXPECT_EQ(Affichage().LignesColorees, 2);
    EXPECT_TRUE(Affichage().TraitLignes);
    EXPECT_FALSE(Affichage().TraitColonnes);
    EXPECT_FALSE(Affichage().LoupesAuSurvol);
    EXPECT_TRUE(Affichage().Animations);
    EXPECT_FALSE(Affichage().Infobulles);
    EXPECT_FALSE(Affichage().RechercheBandeau);

    // As for general preferences, an empty value deletes the user's row.
    TxPreferences::EcrireUtilisateur(paul, QStringLiteral("COMPTE.INFOBULLES"), QString());
    EXPECT_FALSE(TxPreferences::ExisteUtilisateur(paul, QStringLiteral("COMPTE.INFOBULLES")));
}

TEST_F(Preferences, AccesseursTypes)
{
    auto avec = [&](const char* cle, const char* valeur) { TxPreferences::Ecrire(QString::fromLatin1(cle), QString::fromLatin1(valeur)); };
    EXPECT_EQ(TxPreferences::PeriodePieces(), 12);
    // 18 is a number but not an accepted period, so the default of 12 is returned and not the
    // nearest choice. 0 is accepted as it is.
    avec("AFFICHAGE.PERIODE_PIECES", "18");
    EXPECT_EQ(TxPreferences::PeriodePieces(), 12);
    avec("AFFICHAGE.PERIODE_PIECES", "0");
    EXPECT_EQ(TxPreferences::PeriodePieces(), 0);
    // Numbers are brought into the range 2 to 4: 6 gives 4 and 1 gives 2. Unreadable text gives
    // the default of 4.
    for (const auto& [v, n] : {std::pair{"6", 4}, {"1", 2}, {"trois", 4}, {"3", 3}}) {
        avec("PRIX.DECIMALES", v);
        EXPECT_EQ(TxPreferences::DecimalesPrix(), n) << v;
    }
    // The deposit is held between 0 and 100, so 150 gives 100 and -4 gives 0.
    for (const auto& [v, n] : {std::pair{"150", 100.0}, {"-4", 0.0}, {"30,5", 30.5}, {"rien", 0.0}}) {
        avec("VENTES.ACOMPTE_DEFAUT", v);
        EXPECT_DOUBLE_EQ(TxPreferences::AcompteDefaut(), n) << v;
    }
    avec("STOCK.MEMORISER_PA", "question");
    EXPECT_EQ(TxPreferences::MemoriserPa(), QStringLiteral("QUESTION"));
    // OUI is not returned as such: it is read as SILENCIEUX.
    avec("STOCK.MEMORISER_PA", "OUI");
    EXPECT_EQ(TxPreferences::MemoriserPa(), QStringLiteral("SILENCIEUX"));
    // The same unreadable answer gives two results, because each setting falls back on its own
    // default: forbidden for physical stock, allowed for theoretical stock.
    avec("STOCK.NEGATIF_PHYSIQUE", "PEUT-ETRE");
    avec("STOCK.NEGATIF_THEORIQUE", "PEUT-ETRE");
    EXPECT_TRUE(TxPreferences::NegatifPhysiqueInterdit());
    EXPECT_FALSE(TxPreferences::NegatifTheoriqueInterdit());
    avec("VENTES.APRES_ENREGISTREMENT", "rester");
    EXPECT_EQ(TxPreferences::ApresDocumentVente(), QStringLiteral("RESTER"));
    EXPECT_EQ(TxPreferences::ApresDocumentAchat(), QStringLiteral("FERMER"));
    // With nothing stored the argument decides, and the answer is its opposite. A stored "oui"
    // then wins over it.
    EXPECT_FALSE(TxPreferences::ComptesArticles(true));
    EXPECT_TRUE(TxPreferences::ComptesArticles(false));
    avec("AFFICHAGE.COMPTES_ARTICLES", "oui");
    EXPECT_TRUE(TxPreferences::ComptesArticles(true));

    // Rows from 0: even rows tint the 2nd, 4th... on screen.
    EXPECT_TRUE(TxPreferences::LigneColoree(1));
    EXPECT_FALSE(TxPreferences::LigneColoree(0));
    // Odd rows are counted as seen on screen, so index 0, the first row, is now coloured.
    avec("AFFICHAGE.LIGNES_COLOREES", "impaires");
    EXPECT_TRUE(TxPreferences::LigneColoree(0));

    // 44566 takes the VAT length, 411 the third-party length and 512 the treasury length. The
    // other roots, even an empty one, keep 11 whatever those three settings are.
    const struct {
        const char* Racine;
        int Attendu;
    } racines[] = {{"44566", 9}, {"411", 13}, {"", 11}, {"8", 11}, {"706", 11}, {"512", 7}, {"607", 11}};
    avec("COMPTA.LONGUEUR_TVA", "9");
    avec("COMPTA.LONGUEUR_TIERS", "13");
    avec("COMPTA.LONGUEUR_TRESO", "7");
    for (const auto& r : racines)
        EXPECT_EQ(TxPreferences::LongueurCompte(QString::fromLatin1(r.Racine)), r.Attendu) << r.Racine;
    // Once the length is imposed, 706 leaves its 11 and takes the third-party length of 13.
    avec("COMPTA.LONGUEUR_IMPOSEE", "oui");
    EXPECT_EQ(TxPreferences::LongueurCompte(QStringLiteral("706")), 13);
    // Lengths are held between 6 and 20, so 25 gives 20 and the 3 below gives 6.
    avec("COMPTA.LONGUEUR_TIERS", "25");
    EXPECT_EQ(TxPreferences::LongueurCompte(QStringLiteral("411")), 20);
    avec("COMPTA.LONGUEUR_TIERS", "3");
    EXPECT_EQ(TxPreferences::LongueurCompte(QStringLiteral("411")), 6);
}

TEST(CataloguePreferences, ThemesEtDefinitions)
{
    const auto themes = TxPreferences::Themes();
    ASSERT_EQ(themes.size(), 11);
    EXPECT_EQ(themes.last().Portee, ppUtilisateur);
    TxThemePreferences t;
    EXPECT_TRUE(TxPreferences::Theme(QStringLiteral("compte.affichage"), t));
    EXPECT_EQ(t.Code, QStringLiteral("COMPTE.AFFICHAGE"));
    // t still holds the theme found above, which shows that a failed search clears it.
    EXPECT_FALSE(TxPreferences::Theme(QStringLiteral("RIEN"), t));
    EXPECT_TRUE(t.Code.isEmpty());

    const auto cat = TxPreferences::Catalogue();
    // The exact count makes any addition to the catalogue or removal from it visible here. The
    // count of distinct keys below has to change with it.
    ASSERT_EQ(cat.size(), 43);
    QStringList cles;
    for (const auto& d : cat) {
        cles << d.Cle;
        EXPECT_FALSE(d.Aide.isEmpty()) << d.Cle.toStdString();
        // A definition must accept its own default, and its scope must be that of its theme. It is
        // either a number or a list of choices, never both and never neither.
        EXPECT_TRUE(d.Admet(d.Defaut)) << d.Cle.toStdString();
        EXPECT_TRUE(TxPreferences::Theme(d.Theme, t)) << d.Cle.toStdString();
        EXPECT_EQ(t.Portee, d.Portee) << d.Cle.toStdString();
        EXPECT_EQ(d.Nombre, d.Choix.isEmpty()) << d.Cle.toStdString();
    }
    cles.removeDuplicates();
    EXPECT_EQ(cles.size(), 43);
    // These positions depend on the catalogue order, so a definition inserted before one of them
    // shifts it.
    EXPECT_EQ(cat[35].Cle, QStringLiteral("COMPTE.INFOBULLES"));
    EXPECT_EQ(cat[15].Choix[3].Libelle, QStringLiteral("NON VALIDÉ"));
    EXPECT_EQ(cat[8].Choix[0].Libelle, QStringLiteral("2"));
}

TEST(CataloguePreferences, LibellesEtValeursAdmises)
{
    // The labels below use the default locale for their decimal comma. This case has no fixture to
    // restore it, hence the reset on its last line.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    // An unknown key gives an empty definition, so a misspelt one fails the expectations that
    // follow instead of stopping the search.
    auto def = [](const char* cle) {
        for (const auto& d : TxPreferences::Catalogue())
            if (d.Cle == QLatin1String(cle))
                return d;
        return TxDefinitionPreference();
    };
    const TxDefinitionPreference depot = def("STOCK.MULTI_DEPOT");
    // A choice is found whatever its case and outer spaces. A value that is not among the choices
    // is shown as it was stored, so nothing is hidden from the user.
    EXPECT_EQ(depot.LibelleDe(QStringLiteral(" oui ")), QStringLiteral("Oui : plusieurs dépôts"));
    EXPECT_EQ(depot.LibelleDe(QStringLiteral("peut-être")), QStringLiteral("peut-être"));
    const TxDefinitionPreference acompte = def("VENTES.ACOMPTE_DEFAUT");
    EXPECT_TRUE(acompte.Admet(QStringLiteral("12,50")));
    EXPECT_TRUE(acompte.Admet(QStringLiteral("100")));
    // The upper bound of 100 is included, and the check is made on the exact number without
    // rounding: 100.01 is refused.
    EXPECT_FALSE(acompte.Admet(QStringLiteral("100.01")));
    EXPECT_FALSE(acompte.Admet(QString()));
    const TxDefinitionPreference tva = def("COMPTA.LONGUEUR_TVA");
    EXPECT_FALSE(tva.Admet(QStringLiteral("5")));
    EXPECT_TRUE(tva.Admet(QStringLiteral("20")));
    EXPECT_EQ(tva.LibelleDe(QStringLiteral("7")), QStringLiteral("7 caractères"));
    EXPECT_EQ(def("PEINTURE.INGREDIENT_BASE").LibelleDe(QStringLiteral("12.5")), QStringLiteral("12,5 €/h"));
    // Stored with a point, shown with a comma, rounded to two decimals and without a thousands
    // separator: 1234.567 becomes 1234,57. Text that is no number is returned unchanged, without
    // the unit.
    EXPECT_EQ(def("PEINTURE.PLAFOND_MAX").LibelleDe(QStringLiteral("1234.567")), QStringLiteral("1234,57 €"));
    EXPECT_EQ(def("PEINTURE.PLAFOND_MAX").LibelleDe(QStringLiteral("beaucoup")), QStringLiteral("beaucoup"));
    double v = 0;
    EXPECT_TRUE(acompte.VersNombre(QStringLiteral(" 3,25 "), v));
    EXPECT_DOUBLE_EQ(v, 3.25);
    QLocale::setDefault(QLocale::c());
}

} // namespace
