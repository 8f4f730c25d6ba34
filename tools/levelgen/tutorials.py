#!/usr/bin/env python3
"""The texts of the one-step tutorials that levelgen.py writes for the levels
that introduce a mechanic (the designs' `teach`), in every language.

    tools/levelgen/tutorials.py           # add or update them in assets/lang.plist
    tools/levelgen/tutorials.py --check   # does the language file hold them as here?

The game shows the text of step s of level n under the key
"tutorial_level_<n>_step_<s>". Only these keys are written; every other key of
the language file stays as it is. The font sizes are those of the first
tutorials (levels 1 to 4), so the texts sit in the panel the same way.
"""

import argparse
import os
import plistlib
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from designs import DESIGNS  # noqa: E402

LANG_FILE = os.path.join(REPO, "assets", "lang.plist")
LANGUAGES = ("de", "en", "es", "fr", "pl", "pt", "ru")
# The panel's font size per language, as on the first tutorials.
SIZES = {"de": 64, "en": 72, "es": 66, "fr": 66, "pl": 64, "pt": 66, "ru": 62}

# Level number -> language -> text ("\\n" breaks the line, as in the file).
TEXTS = {
    5: {
        "en": "Match the bomb piece: it blows up\\neverything around it!",
        "de": "Kombiniere den Bomben-Stein: Er sprengt\\nalles um sich herum weg!",
        "es": "¡Combina la pieza bomba: hace estallar\\ntodo lo que la rodea!",
        "fr": "Aligne la pièce bombe : elle fait sauter\\ntout ce qui l'entoure !",
        "pl": "Dopasuj element z bombą: wysadzi\\nwszystko dookoła!",
        "pt": "Combine a peça bomba: ela explode\\ntudo ao seu redor!",
        "ru": "Собери ряд с бомбой: она взорвёт\\nвсё вокруг себя!",
    },
    8: {
        "en": "Match the cross piece: it clears\\nboth diagonals at once!",
        "de": "Kombiniere den Kreuz-Stein: Er räumt\\nbeide Diagonalen auf einmal ab!",
        "es": "¡Combina la pieza en cruz: limpia\\nlas dos diagonales a la vez!",
        "fr": "Aligne la pièce en croix : elle vide\\nles deux diagonales d'un coup !",
        "pl": "Dopasuj element z krzyżem: wyczyści\\nobie przekątne naraz!",
        "pt": "Combine a peça em cruz: ela limpa\\nas duas diagonais de uma vez!",
        "ru": "Собери ряд с крестом: он очистит\\nобе диагонали сразу!",
    },
    9: {
        "en": "Swap the magic piece with a piece\\nto clear every piece of its colour!",
        "de": "Tausche den Zauberstein mit einem Stein:\\nAlle Steine seiner Farbe verschwinden!",
        "es": "¡Cambia la pieza mágica por otra para\\nquitar todas las piezas de su color!",
        "fr": "Échange la pièce magique avec une autre\\npour retirer toute cette couleur !",
        "pl": "Zamień magiczny element z innym,\\nby usunąć wszystkie w jego kolorze!",
        "pt": "Troque a peça mágica com outra para\\nremover todas as peças dessa cor!",
        "ru": "Поменяй волшебную фишку с другой:\\nисчезнут все фишки этого цвета!",
    },
    10: {
        "en": "Swap two power pieces together\\nto fire both at once!",
        "de": "Tausche zwei Power-Steine miteinander,\\num beide zugleich zu zünden!",
        "es": "¡Intercambia dos piezas especiales\\npara activar las dos a la vez!",
        "fr": "Échange deux pièces spéciales :\\nelles se déclenchent ensemble !",
        "pl": "Zamień ze sobą dwa specjalne elementy,\\nby odpalić oba naraz!",
        "pt": "Troque duas peças especiais entre si\\npara ativar as duas de uma vez!",
        "ru": "Поменяй местами две спецфишки:\\nсработают обе сразу!",
    },
    11: {
        "en": "Stone blocks need three hits.\\nKeep matching right next to them!",
        "de": "Steinblöcke brauchen drei Treffer.\\nBilde immer wieder Reihen daneben!",
        "es": "La piedra aguanta tres golpes.\\n¡Sigue combinando junto a ella!",
        "fr": "La pierre résiste à trois coups :\\ncontinue d'aligner juste à côté !",
        "pl": "Kamienne bloki wytrzymują trzy ciosy.\\nUkładaj trójki tuż obok nich!",
        "pt": "Blocos de pedra aguentam três golpes.\\nContinue combinando ao lado deles!",
        "ru": "Каменный блок выдерживает три удара.\\nСобирай ряды рядом с ним!",
    },
    21: {
        "en": "Thick floor tiles need three hits.\\nMatch on them again and again!",
        "de": "Dicke Platten brauchen drei Treffer.\\nBilde immer wieder Reihen darauf!",
        "es": "Las baldosas gruesas piden tres golpes.\\n¡Combina encima una y otra vez!",
        "fr": "Une dalle épaisse demande trois coups :\\naligne dessus encore et encore !",
        "pl": "Grube płytki wymagają trzech trafień.\\nUkładaj na nich trójki raz za razem!",
        "pt": "Ladrilhos grossos pedem três golpes.\\nCombine em cima deles sem parar!",
        "ru": "Толстую плитку нужно разбить трижды.\\nСобирай ряды на ней снова и снова!",
    },
    31: {
        "en": "Bring the cargo down to the bottom row:\\nclear the pieces below it!",
        "de": "Bring die Fracht in die unterste Reihe:\\nRäume die Steine darunter ab!",
        "es": "¡Lleva la carga a la fila de abajo:\\nquita las piezas que tiene debajo!",
        "fr": "Amène la cargaison tout en bas :\\nretire les pièces en dessous !",
        "pl": "Sprowadź ładunek do dolnego rzędu:\\nusuwaj elementy pod nim!",
        "pt": "Leve a carga até a fileira de baixo:\\nremova as peças embaixo dela!",
        "ru": "Опусти груз в нижний ряд:\\nубирай фишки под ним!",
    },
    41: {
        "en": "Relics lie buried under the floor.\\nClear the tiles above one to dig it up!",
        "de": "Unter dem Boden liegen Schätze begraben.\\nRäume die Platten darüber ab!",
        "es": "Hay reliquias bajo el suelo.\\n¡Quita las baldosas para sacarlas!",
        "fr": "Des reliques dorment sous le sol.\\nRetire les dalles pour les déterrer !",
        "pl": "Pod podłogą leżą zakopane relikty.\\nZbij płytki nad nimi, by je wykopać!",
        "pt": "Há relíquias enterradas sob o chão.\\nQuebre os ladrilhos por cima delas!",
        "ru": "Под полом спрятаны реликвии.\\nРазбей плитки над ними, чтобы откопать!",
    },
    43: {
        "en": "Mystery pieces can't be matched.\\nMatch next to them to clear them!",
        "de": "Rätselsteine bilden keine Reihen.\\nKombiniere daneben, um sie abzuräumen!",
        "es": "Las piezas misterio no se combinan.\\n¡Combina a su lado para quitarlas!",
        "fr": "Les pièces mystère ne s'alignent pas :\\naligne à côté pour les retirer !",
        "pl": "Tajemniczych elementów nie dopasujesz.\\nUkładaj trójki obok, by je usunąć!",
        "pt": "Peças misteriosas não se combinam.\\nCombine ao lado delas para tirá-las!",
        "ru": "Фишки-загадки не собираются в ряд.\\nСобирай ряды рядом, чтобы убрать их!",
    },
    51: {
        "en": "Critters hop about after every move.\\nMatch next to them to catch them!",
        "de": "Krabbler hüpfen nach jedem Zug weiter.\\nBilde Reihen daneben, um sie zu fangen!",
        "es": "Los bichitos saltan tras cada jugada.\\n¡Combina a su lado para atraparlos!",
        "fr": "Les bestioles bougent à chaque coup :\\naligne à côté pour les attraper !",
        "pl": "Stworki skaczą po każdym ruchu.\\nUkładaj trójki obok, by je złapać!",
        "pt": "Os bichinhos pulam a cada jogada.\\nCombine ao lado deles para pegá-los!",
        "ru": "Зверьки прыгают после каждого хода.\\nСобирай ряды рядом, чтобы поймать их!",
    },
    61: {
        "en": "Vines grow over the pieces!\\nMatch next to a shoot to break it.",
        "de": "Ranken wachsen über die Steine!\\nKombiniere daneben, um sie zu brechen.",
        "es": "¡Las lianas crecen sobre las piezas!\\nCombina a su lado para romperlas.",
        "fr": "Les lianes envahissent les pièces !\\nAligne à côté pour les casser.",
        "pl": "Pnącza zarastają elementy!\\nUkładaj trójki obok, by je zniszczyć.",
        "pt": "As trepadeiras crescem sobre as peças!\\nCombine ao lado para quebrá-las.",
        "ru": "Лианы разрастаются поверх фишек!\\nСобирай ряды рядом, чтобы срубить их.",
    },
    63: {
        "en": "This walker lays tiles as it goes.\\nMatch on them to clear them!",
        "de": "Der Wanderer legt Bodenplatten.\\nKombiniere darauf, um sie abzuräumen!",
        "es": "Este caminante deja baldosas a su paso.\\n¡Combina encima para quitarlas!",
        "fr": "Ce marcheur pose des dalles en chemin.\\nAligne dessus pour les retirer !",
        "pl": "Ten wędrowiec kładzie płytki po drodze.\\nUkładaj na nich trójki, by je zbić!",
        "pt": "O andarilho espalha ladrilhos.\\nCombine em cima deles para tirá-los!",
        "ru": "Этот бродяга кладёт плитки на пути.\\nСобирай на них ряды, чтобы убрать!",
    },
    71: {
        "en": "This plant swallows pieces as it grows!\\nMatch next to its shoots to break them.",
        "de": "Die Pflanze frisst beim Wachsen Steine!\\nKombiniere daneben, um sie zu brechen.",
        "es": "¡Esta planta se traga piezas al crecer!\\nCombina a su lado para romperla.",
        "fr": "La plante avale des pièces en poussant !\\nAligne à côté pour la casser.",
        "pl": "Ta roślina rośnie i pożera elementy!\\nUkładaj trójki obok, by ją zniszczyć.",
        "pt": "Esta planta engole peças ao crescer!\\nCombine ao lado para quebrá-la.",
        "ru": "Растение растёт и глотает фишки!\\nСобирай ряды рядом, чтобы срубить его.",
    },
    72: {
        "en": "This walker leaves treasures behind.\\nMatch next to them to collect them!",
        "de": "Dieser Wanderer hinterlässt Schätze.\\nKombiniere daneben, um sie zu sammeln!",
        "es": "Este caminante deja tesoros a su paso.\\n¡Combina a su lado para recogerlos!",
        "fr": "Ce marcheur sème des trésors.\\nAligne à côté pour les ramasser !",
        "pl": "Ten wędrowiec zostawia skarby.\\nUkładaj trójki obok, by je zebrać!",
        "pt": "O andarilho deixa tesouros para trás.\\nCombine ao lado para coletá-los!",
        "ru": "Этот бродяга оставляет сокровища.\\nСобирай ряды рядом, чтобы забрать их!",
    },
}


def key_of(level, step=1):
    return "tutorial_level_%d_step_%d" % (level, step)


def wanted():
    """Key -> language entries for every level whose design teaches."""
    out = {}
    for d in DESIGNS:
        if not d.get("teach"):
            continue
        n = d["n"]
        if n not in TEXTS:
            raise SystemExit("level %d teaches but has no tutorial text" % n)
        texts = TEXTS[n]
        missing = [lang for lang in LANGUAGES if lang not in texts]
        if missing:
            raise SystemExit("level %d: no tutorial text in %s" % (n, ", ".join(missing)))
        out[key_of(n)] = {lang: {"size": SIZES[lang], "text": texts[lang]} for lang in LANGUAGES}
    stray = sorted(set(TEXTS) - {d["n"] for d in DESIGNS if d.get("teach")})
    if stray:
        raise SystemExit("tutorial texts for levels that do not teach: %s" % stray)
    return out


def main():
    ap = argparse.ArgumentParser(description="Writes the tutorial texts into the language file.")
    ap.add_argument("--lang", default=LANG_FILE)
    ap.add_argument("--check", action="store_true", help="compare, do not write")
    args = ap.parse_args()
    with open(args.lang, "rb") as f:
        items = plistlib.load(f)
    texts = wanted()
    differ = [k for k, v in sorted(texts.items()) if items.get(k) != v]
    if args.check:
        for k in differ:
            print("differs: " + k)
        return 1 if differ else 0
    items.update(texts)
    with open(args.lang, "wb") as f:
        plistlib.dump(items, f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
