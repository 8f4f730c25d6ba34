#!/usr/bin/env python3
"""The game's texts in seven languages, and the writer of assets/lang.plist.

This file is the readable source of every on-screen text. Each entry gives a
key, the default font size in design points, and the text in each language.
A language may override the size by giving a (text, size) pair; we only do
that where a language runs long and has to be drawn smaller.

Texts are written with real line breaks ("\\n" in these Python strings);
the writer stores each break as the two characters backslash and "n", which
is how lang.plist marks a wrapped line.

Usage:
    python3 tools/langgen/lang_source.py           # rewrite assets/lang.plist
    python3 tools/langgen/lang_source.py --check   # exit 1 if the file is stale
    python3 tools/langgen/lang_source.py --out F   # write somewhere else

The tests in tests/assets/ run --check, so an edit to the plist that is not
made here (or the other way round) is caught.
"""

import argparse
import os
import plistlib
import sys

LANGS = ("en", "de", "es", "fr", "pl", "pt", "ru")

# Font sizes by where a text sits (design points on the 1592 x 2816 screen).
TITLE = 110        # popup and window titles
BIG_BUTTON = 100   # single wide buttons with a short word
BUTTON = 90        # single buttons
PAIR_BUTTON = 72   # the two side-by-side popup buttons, often two lines
LABEL = 80         # settings switches, trophy labels, booster counters
TUTORIAL = 72      # the text on the tutorial panel over the board
SMALL = 60         # links and small print

ENTRIES = []  # (key, default size, {lang: (text, size)})


def text(key, size, **by_lang):
    """Adds one key. Every language must be given exactly once."""
    assert key not in (e[0] for e in ENTRIES), f"duplicate key {key}: give it once"
    assert set(by_lang) == set(LANGS), f"{key}: give exactly the languages {LANGS}"
    langs = {}
    for lang in LANGS:
        value = by_lang[lang]
        if isinstance(value, tuple):
            langs[lang] = (value[0], int(value[1]))
        else:
            langs[lang] = (value, size)
    ENTRIES.append((key, size, langs))


# --- Splash and map -----------------------------------------------------------

text("splash_screen_start", 130,
     en="Play", de="Spielen", es="Jugar", fr="Jouer", pl="Graj", pt="Jogar",
     ru="Играть")

# The number on a level's planet button on the map.
text("level_button_title", 100,
     en="%d", de="%d", es="%d", fr="%d", pl="%d", pt="%d", ru="%d")

# --- Settings -------------------------------------------------------------------

text("settings_window_title", TITLE,
     en="Settings", de="Einstellungen", es="Ajustes", fr="Réglages",
     pl="Ustawienia", pt="Configurações", ru="Настройки")

text("settings_privacy_policy", PAIR_BUTTON,
     en="Privacy policy", de="Datenschutz", es="Política de\nprivacidad",
     fr="Politique de\nconfidentialité", pl="Polityka\nprywatności",
     pt="Política de\nprivacidade", ru=("Политика\nконфиденциальности", 66))

text("settings_consent_management", SMALL,
     en="Manage consent", de="Einwilligungen verwalten",
     es="Gestionar consentimiento", fr="Gérer mon consentement",
     pl="Zarządzaj zgodami", pt="Gerenciar consentimento",
     ru="Управление согласием")

text("settings_credits", SMALL,
     en="Credits", de="Mitwirkende", es="Créditos", fr="Crédits", pl="Twórcy",
     pt="Créditos", ru="Авторы")

# The cool-downs' countdown on one line and on two: {1} and {2} are the minutes and the
# seconds, two digits each (the size is the screen's own).
text("countdown", SMALL,
     en="{1}m {2}s", de="{1} Min. {2} s", es="{1} min {2} s", fr="{1} min {2} s",
     pl="{1} min {2} s", pt="{1} min {2} s", ru="{1} мин {2} с")

# The banner of a won level and the praise words of a good run, over the board.
text("win_banner", 170,
     en="YOU WON!", de="GEWONNEN!", es="¡HAS GANADO!", fr="GAGNÉ !", pl="WYGRANA!",
     pt=("VOCÊ VENCEU!", 160), ru="ПОБЕДА!")

text("praise_cosmically", 190,
     en="Cosmically!", de="Kosmisch!", es="¡Cósmico!", fr="Cosmique !", pl="Kosmicznie!",
     pt="Cósmico!", ru="Космически!")

text("praise_great", 190,
     en="Great!", de="Super!", es="¡Genial!", fr="Génial !", pl="Świetnie!", pt="Ótimo!",
     ru="Отлично!")

text("praise_futuristic", 190,
     en="Futuristic!", de="Futuristisch!", es="¡Futurista!", fr="Futuriste !",
     pl=("Futurystycznie!", 170), pt="Futurista!", ru=("Футуристично!", 170))

text("countdown_two_lines", SMALL,
     en="{1}m\n{2}s", de="{1} Min.\n{2} s", es="{1} min\n{2} s", fr="{1} min\n{2} s",
     pl="{1} min\n{2} s", pt="{1} min\n{2} s", ru="{1} мин\n{2} с")

text("settings_music_option", LABEL,
     en="Music", de="Musik", es="Música", fr="Musique", pl="Muzyka",
     pt="Música", ru="Музыка")

text("settings_sounds_option", LABEL,
     en="Sounds", de="Soundeffekte", es="Sonidos", fr="Sons", pl="Dźwięki",
     pt="Sons", ru="Звуки")

text("settings_notifications_option", LABEL,
     en="Notifications", de="Mitteilungen", es="Notificaciones",
     fr="Notifications", pl="Powiadomienia", pt="Notificações",
     ru="Уведомления")

# --- Lives ----------------------------------------------------------------------

text("lives_window_title", TITLE,
     en="Lives: %d", de="Leben: %d", es="Vidas: %d", fr="Vies : %d",
     pl="Życia: %d", pt="Vidas: %d", ru="Жизни: %d")

text("lives_watch_ad", PAIR_BUTTON,
     en="+1 life\nfor a video", de="+1 Leben\nfür ein Video",
     es="+1 vida\ncon un vídeo", fr="+1 vie\npour une vidéo",
     pl="+1 życie\nza wideo", pt="+1 vida\ncom um vídeo",
     ru="+1 жизнь\nза видео")

text("lives_dont_watch_ad", PAIR_BUTTON,
     en="No, thanks", de="Nein, danke", es="No, gracias", fr="Non merci",
     pl="Nie, dziękuję", pt="Não, obrigado", ru="Нет, спасибо")

# --- Boosters popup -------------------------------------------------------------

text("boosters_window_title", TITLE,
     en="Boosters", de="Booster", es="Potenciadores", fr="Bonus",
     pl="Wzmocnienia", pt="Reforços", ru="Бустеры")

text("boosters_rocket_window_title", TITLE,
     en="Rocket", de="Rakete", es="Cohete", fr="Fusée", pl="Rakieta",
     pt="Foguete", ru="Ракета")

text("boosters_gun_window_title", TITLE,
     en="Laser gun", de="Laserkanone", es="Pistola láser",
     fr="Pistolet laser", pl=("Pistolet laserowy", 104), pt="Pistola laser",
     ru=("Лазерная пушка", 104))

text("boosters_bomb_window_title", TITLE,
     en="Bomb", de="Bombe", es="Bomba", fr="Bombe", pl="Bomba", pt="Bomba",
     ru="Бомба")

text("boosters_dynamite_window_title", TITLE,
     en="Dynamite", de="Dynamit", es="Dinamita", fr="Dynamite", pl="Dynamit",
     pt="Dinamite", ru="Динамит")

text("boosters_watch_ad", 80,
     en="Watch a video\nfor a free booster",
     de=("Video ansehen\nund Booster holen", 74),
     es=("Mira un vídeo y gana\nun potenciador gratis", 64),
     fr=("Regarde une vidéo\npour un bonus gratuit", 64),
     pl=("Obejrzyj wideo\ni zgarnij wzmocnienie", 66),
     pt=("Assista a um vídeo\ne ganhe um reforço", 70),
     ru=("Посмотри видео\nи получи бустер", 74))

# --- Daily wheel and gift -------------------------------------------------------

text("lottery_spin", BIG_BUTTON,
     en="Spin!", de="Drehen!", es="¡Girar!", fr="Lancer !", pl="Kręć!",
     pt="Girar!", ru="Крутить!")

text("lottery_watch_ad", 64,
     en="Extra spin\nfor a video", de="Extra-Dreh\nfür ein Video",
     es="Giro extra\ncon un vídeo", fr="Tour bonus\npour une vidéo",
     pl=("Dodatkowy obrót\nza wideo", 62), pt="Giro extra\ncom um vídeo",
     ru="Ещё попытка\nза видео")

text("lottery_claim", BIG_BUTTON,
     en="Collect", de="Einsammeln", es="Recoger", fr="Récupérer",
     pl="Odbierz", pt="Coletar", ru="Забрать")

text("gift_claim", BIG_BUTTON,
     en="Collect", de="Einsammeln", es="Recoger", fr="Récupérer",
     pl="Odbierz", pt="Coletar", ru="Забрать")

# --- The browser page -------------------------------------------------------------
# Said once, on the page over the game, when the browser keeps nothing (a private window,
# storage refused or full).

text("web_storage_refused", 48,
     en="This browser does not let the game store anything:\nyour progress will not be kept.",
     de="Dieser Browser lässt das Spiel nichts speichern:\nDein Fortschritt geht verloren.",
     es="Este navegador no deja que el juego guarde nada:\ntu progreso no se conservará.",
     fr="Ce navigateur ne laisse le jeu rien enregistrer :\nta progression ne sera pas gardée.",
     pl="Ta przeglądarka nie pozwala grze niczego zapisać:\ntwoje postępy nie zostaną zachowane.",
     pt="Este navegador não deixa o jogo guardar nada:\no seu progresso não será mantido.",
     ru="Этот браузер не даёт игре ничего сохранить:\nтвой прогресс не сохранится.")

# --- Play popups ----------------------------------------------------------------

# Title of every popup that belongs to a level, with the level number.
text("window_level_title", TITLE,
     en="Level %d", de="Level %d", es="Nivel %d", fr="Niveau %d",
     pl="Poziom %d", pt="Nível %d", ru="Уровень %d")

text("goals_play", BIG_BUTTON,
     en="Play!", de="Los geht's!", es="¡Jugar!", fr="Jouer !", pl="Graj!",
     pt="Jogar!", ru="Играть!")

text("win_play_next", BUTTON,
     en="Next level", de="Nächstes Level", es="Siguiente nivel",
     fr="Niveau suivant", pl=("Następny poziom", 86), pt="Próximo nível",
     ru=("Следующий\nуровень", 84))

text("lose_watch_ad_for_7_moves", PAIR_BUTTON,
     en="+7 moves\nfor a video", de="+7 Züge\nfür ein Video",
     es=("+7 movimientos\ncon un vídeo", 66), fr="+7 coups\npour une vidéo",
     pl="+7 ruchów\nza wideo", pt="+7 jogadas\ncom um vídeo",
     ru="+7 ходов\nза видео")

text("lose_play_again", PAIR_BUTTON,
     en="Try again", de="Noch mal\nversuchen", es="Reintentar",
     fr="Réessayer", pl="Jeszcze raz", pt="Tentar\nde novo", ru="Ещё раз")

text("lose_no_more_lives", PAIR_BUTTON,
     en="No lives left\nBack to map", de=("Keine Leben mehr\nZur Karte", 64),
     es="Sin vidas\nVolver al mapa", fr=("Plus de vies\nRetour à la carte", 66),
     pl="Brak żyć\nWróć na mapę", pt="Sem vidas\nVoltar ao mapa",
     ru="Жизней нет\nНа карту")

text("too_many_shuffle_keep_trying", PAIR_BUTTON,
     en="Keep trying", de="Weiterspielen", es="Seguir\njugando",
     fr="Continuer", pl="Graj dalej", pt="Continuar", ru="Продолжить")

text("too_many_shuffle_play_again", PAIR_BUTTON,
     en="Start over", de="Neu starten", es="Empezar\nde nuevo",
     fr="Recommencer", pl="Zacznij\nod nowa", pt="Recomeçar",
     ru="Начать\nзаново")

text("too_many_shuffle_no_more_lives", PAIR_BUTTON,
     en="No lives left\nBack to map", de=("Keine Leben mehr\nZur Karte", 64),
     es="Sin vidas\nVolver al mapa", fr=("Plus de vies\nRetour à la carte", 66),
     pl="Brak żyć\nWróć na mapę", pt="Sem vidas\nVoltar ao mapa",
     ru="Жизней нет\nНа карту")

text("quit_go_to_map", BUTTON,
     en="Back to map", de=("Zurück zur Karte", 82), es="Volver al mapa",
     fr=("Retour à la carte", 84), pl="Wróć na mapę", pt="Voltar ao mapa",
     ru=("Выйти на карту", 86))

text("rate_app_yes_or_no", 90,
     en="Enjoying the game?\nPlease rate it\nin the store!",
     de="Gefällt dir das Spiel?\nDann bewerte es\nim Store!",
     es="¿Te gusta el juego?\n¡Valóralo\nen la tienda!",
     fr="Tu aimes le jeu ?\nDonne-lui une note\ndans la boutique !",
     pl="Podoba ci się gra?\nOceń ją\nw sklepie!",
     pt="Está curtindo o jogo?\nAvalie-o\nna loja!",
     ru="Нравится игра?\nОцени её\nв магазине!")

text("rate_app_yes", PAIR_BUTTON,
     en="Rate now", de="Bewerten", es="Valorar", fr="Noter", pl="Oceń",
     pt="Avaliar", ru="Оценить")

text("rate_app_no", PAIR_BUTTON,
     en="Not now", de="Später", es="Ahora no", fr="Plus tard",
     pl="Nie teraz", pt="Agora não", ru="Не сейчас")

# --- Tutorials ------------------------------------------------------------------

# The skip link sits near the right edge of the screen, so it stays short.
text("tutorial_skip", 55,
     en="Skip", de=("Überspringen", 39), es="Saltar", fr="Passer",
     pl="Pomiń", pt="Pular", ru=("Пропустить", 44))

text("tutorial_booster_rocket", 82,
     en="Tap the rocket, then a piece:\nit clears the whole column!",
     de=("Tippe die Rakete an, dann einen Stein:\nSie räumt die ganze Spalte ab!", 64),
     es=("Toca el cohete y luego una pieza:\n¡despeja toda la columna!", 78),
     fr=("Touche la fusée, puis une pièce :\nelle vide toute la colonne !", 78),
     pl=("Dotknij rakiety, a potem elementu:\nwyczyści całą kolumnę!", 76),
     pt=("Toque no foguete e depois numa peça:\nele limpa a coluna inteira!", 72),
     ru=("Нажми на ракету, а затем на фишку:\nона очистит весь столбец!", 70))

text("tutorial_booster_gun", 82,
     en="Tap the laser gun, then a piece:\nit clears the whole row!",
     de=("Tippe die Laserkanone an, dann einen Stein:\nSie räumt die ganze Reihe ab!", 62),
     es=("Toca la pistola láser y luego una pieza:\n¡despeja toda la fila!", 68),
     fr=("Touche le pistolet laser, puis une pièce :\nil vide toute la ligne !", 66),
     pl=("Dotknij pistoletu, a potem elementu:\nwyczyści cały rząd!", 66),
     pt=("Toque na pistola laser e depois numa peça:\nela limpa a fileira inteira!", 64),
     ru=("Нажми на лазер, а затем на фишку:\nон очистит весь ряд!", 66))

text("tutorial_booster_bomb", 82,
     en="Tap the bomb, then a piece:\nit blasts everything around it!",
     de=("Tippe die Bombe an, dann einen Stein:\nSie sprengt alles rundherum!", 66),
     es=("Toca la bomba y luego una pieza:\n¡hace estallar todo a su alrededor!", 76),
     fr=("Touche la bombe, puis une pièce :\nelle fait tout exploser autour !", 78),
     pl=("Dotknij bomby, a potem elementu:\nwysadzi wszystko dookoła!", 80),
     pt=("Toque na bomba e depois numa peça:\nela explode tudo ao redor!", 72),
     ru=("Нажми на бомбу, а затем на фишку:\nона взорвёт всё вокруг!", 72))

text("tutorial_booster_dynamite", 82,
     en="Tap the dynamite, then the board:\nall the pieces get shuffled!",
     de=("Tippe das Dynamit an, dann das Spielfeld:\nAlle Steine werden neu gemischt!", 64),
     es=("Toca la dinamita y luego el tablero:\n¡todas las piezas se mezclan!", 74),
     fr=("Touche la dynamite, puis le plateau :\ntoutes les pièces sont mélangées !", 72),
     pl=("Dotknij dynamitu, a potem planszy:\nwszystkie elementy się wymieszają!", 70),
     pt=("Toque na dinamite e depois no tabuleiro:\ntodas as peças são embaralhadas!", 68),
     ru=("Нажми на динамит, а затем на поле:\nвсе фишки перемешаются!", 72))

# One text per step of every level that has a swap tutorial, keyed by
# (level number, step number), both from 1. Each text explains the swap
# the hand shows on that step's board.
TUTORIAL_STEPS = {
    # Level 1: the first swap lines up pieces of one kind.
    (1, 1): dict(
        en="Swap two pieces to line up\nthree or more of the same kind!",
        de="Tausche zwei Steine, um drei oder mehr\ngleiche in eine Reihe zu bringen!",
        es="¡Intercambia dos piezas para alinear\ntres o más iguales!",
        fr="Échange deux pièces pour en aligner\ntrois identiques ou plus !",
        pl="Zamień miejscami dwa elementy,\nby ułożyć co najmniej trzy takie same!",
        pt="Troque duas peças de lugar para\nalinhar três ou mais iguais!",
        ru="Поменяй местами две фишки и собери\nв ряд три одинаковые или больше!"),
    # Level 2: a match next to a block breaks it.
    (2, 1): dict(
        en="Make matches right next to the blocks\nto break them!",
        de="Bilde Reihen direkt neben den Blöcken,\num sie zu zerbrechen!",
        es="¡Haz combinaciones junto a los bloques\npara romperlos!",
        fr="Fais des alignements à côté des blocs\npour les briser !",
        pl="Układaj trójki tuż obok bloków,\nżeby je rozbić!",
        pt="Faça combinações ao lado dos blocos\npara quebrá-los!",
        ru="Собирай комбинации возле блоков,\nчтобы разбить их!"),
    # Level 3: matching a line piece clears its row and the floor tiles in it.
    (3, 1): dict(
        en="Match the power piece to clear its row,\nfloor tiles included!",
        de="Kombiniere den Power-Stein! Er räumt die\nganze Reihe samt Bodenplatten ab.",
        es="¡Combina la pieza especial y limpia\nla fila entera, baldosas incluidas!",
        fr="Aligne la pièce spéciale pour vider\nla ligne, dalles comprises !",
        pl="Dopasuj specjalny element, by wyczyścić\ncały rząd razem z płytkami!",
        pt="Combine a peça especial para limpar\na fileira inteira, ladrilhos incluídos!",
        ru="Используй спецфишку: она очистит\nвесь ряд вместе с плитками!"),
    # Level 4: special items cannot be matched; matches beside them collect them.
    (4, 1): dict(
        en="Special items can't be matched.\nMatch next to them to collect them!",
        de="Sonderteile lassen sich nicht kombinieren.\nBilde Reihen daneben, um sie zu sammeln!",
        es="Los objetos especiales no se combinan.\n¡Combina a su lado para recogerlos!",
        fr="Les objets spéciaux ne s'alignent pas :\naligne à côté d'eux pour les récupérer !",
        pl="Przedmiotów specjalnych nie dopasujesz.\nUkładaj trójki obok, by je zebrać!",
        pt="Itens especiais não se combinam.\nCombine ao lado deles para coletá-los!",
        ru="Особые предметы нельзя собрать в ряд.\nСобирай фишки рядом, чтобы забрать их!"),
    # Level 9: the magic piece swapped with a piece takes that whole colour.
    (9, 1): dict(
        en="Swap the magic piece with a piece\nto clear every piece of its colour!",
        de="Tausche den Zauberstein mit einem Stein:\nAlle Steine seiner Farbe verschwinden!",
        es="¡Cambia la pieza mágica por otra para\nquitar todas las piezas de su color!",
        fr="Échange la pièce magique avec une autre\npour retirer toute cette couleur !",
        pl="Zamień magiczny element z innym,\nby usunąć wszystkie w jego kolorze!",
        pt="Troque a peça mágica com outra para\nremover todas as peças dessa cor!",
        ru="Поменяй волшебную фишку с другой:\nисчезнут все фишки этого цвета!"),
    # Level 10: two power-ups swapped together fire both.
    (10, 1): dict(
        en="Swap two power pieces together\nto fire both at once!",
        de="Tausche zwei Power-Steine miteinander,\num beide zugleich zu zünden!",
        es="¡Intercambia dos piezas especiales\npara activar las dos a la vez!",
        fr="Échange deux pièces spéciales :\nelles se déclenchent ensemble !",
        pl="Zamień ze sobą dwa specjalne elementy,\nby odpalić oba naraz!",
        pt="Troque duas peças especiais entre si\npara ativar as duas de uma vez!",
        ru="Поменяй местами две спецфишки:\nсработают обе сразу!"),
    # Level 11: three-layer blockers (kind 22, drawn as ice) need three hits beside them.
    (11, 1): dict(
        en="Ice blocks need three hits.\nKeep matching right next to them!",
        de="Eisblöcke brauchen drei Treffer.\nBilde immer wieder Reihen daneben!",
        es="El hielo aguanta tres golpes.\n¡Sigue combinando junto a él!",
        fr="La glace résiste à trois coups :\ncontinue d'aligner juste à côté !",
        pl="Lodowe bloki wytrzymują trzy ciosy.\nUkładaj trójki tuż obok nich!",
        pt="Blocos de gelo aguentam três golpes.\nContinue combinando ao lado deles!",
        ru="Ледяной блок выдерживает три удара.\nСобирай ряды рядом с ним!"),
    # Level 14: alien goo on the floor goes when a match is made on it.
    (14, 1): dict(
        en="Alien goo sticks to the floor.\nMatch on top of it to wipe it away!",
        de="Alien-Schleim klebt am Boden.\nBilde Reihen darauf, um ihn wegzuwischen!",
        es="La baba alienígena se pega al suelo.\n¡Combina encima para limpiarla!",
        fr="La bave alien colle au sol :\naligne dessus pour l'effacer !",
        pl="Kosmiczny glut przykleja się do podłogi.\nUkładaj na nim trójki, by go zmyć!",
        pt="A gosma alienígena gruda no chão.\nCombine em cima dela para limpá-la!",
        ru="Инопланетная слизь липнет к полу.\nСобирай на ней ряды, чтобы смыть!"),
    # Level 16: metal crates take three hits beside them.
    (16, 1): dict(
        en="Metal crates take three hits.\nMatch next to them to open them!",
        de="Metallkisten brauchen drei Treffer.\nBilde Reihen direkt daneben!",
        es="Las cajas de metal aguantan tres golpes.\n¡Combina justo a su lado!",
        fr="Une caisse en métal tient trois coups :\naligne juste à côté !",
        pl="Metalowe skrzynie wytrzymują trzy ciosy.\nUkładaj trójki tuż obok nich!",
        pt="Caixas de metal aguentam três golpes.\nCombine bem ao lado delas!",
        ru="Металлический ящик держит три удара.\nСобирай ряды прямо рядом с ним!"),
    # Level 18: satellite dishes are collected by matches beside them.
    (18, 1): dict(
        en="Satellite dishes can't be matched.\nMatch next to them to collect them!",
        de="Satellitenschüsseln bilden keine Reihen.\nKombiniere daneben, um sie zu sammeln!",
        es="Las antenas no se combinan.\n¡Combina a su lado para recogerlas!",
        fr="Les paraboles ne s'alignent pas :\naligne à côté pour les récupérer !",
        pl="Anten satelitarnych nie dopasujesz.\nUkładaj trójki obok, by je zebrać!",
        pt="Antenas não se combinam.\nCombine ao lado delas para coletá-las!",
        ru="Антенны не собираются в ряд.\nСобирай ряды рядом, чтобы забрать их!"),
    # Level 23: asteroid boulders take three hits beside them.
    (23, 1): dict(
        en="Asteroid boulders take three hits.\nMatch next to them to crack them!",
        de="Asteroidenbrocken brauchen drei Treffer.\nKombiniere daneben, um sie zu knacken!",
        es="Las rocas aguantan tres golpes.\n¡Combina a su lado para partirlas!",
        fr="Un rocher d'astéroïde tient trois coups :\naligne à côté pour le fendre !",
        pl="Głazy z asteroid wytrzymują trzy ciosy.\nUkładaj trójki obok, by je skruszyć!",
        pt="Rochas espaciais aguentam três golpes.\nCombine ao lado para quebrá-las!",
        ru="Глыба астероида держит три удара.\nСобирай ряды рядом, чтобы расколоть!"),
    # Level 25: alien eggs are collected by matches beside them.
    (25, 1): dict(
        en="Alien eggs can't be matched.\nMatch next to them to collect them!",
        de="Alien-Eier bilden keine Reihen.\nKombiniere daneben, um sie zu sammeln!",
        es="Los huevos alienígenas no se combinan.\n¡Combina a su lado para recogerlos!",
        fr="Les œufs d'alien ne s'alignent pas :\naligne à côté pour les ramasser !",
        pl="Jaj kosmitów nie dopasujesz.\nUkładaj trójki obok, by je zebrać!",
        pt="Ovos alienígenas não se combinam.\nCombine ao lado deles para coletá-los!",
        ru="Яйца пришельцев не собираются в ряд.\nСобирай ряды рядом, чтобы забрать!"),
    # Level 33: lava crust on the floor needs four matches on it.
    (33, 1): dict(
        en="Lava crust needs four hits.\nMatch on it again and again!",
        de="Lavakruste braucht vier Treffer.\nBilde immer wieder Reihen darauf!",
        es="La costra de lava pide cuatro golpes.\n¡Combina encima una y otra vez!",
        fr="La croûte de lave demande quatre coups :\naligne dessus encore et encore !",
        pl="Skorupa lawy wymaga czterech trafień.\nUkładaj na niej trójki raz za razem!",
        pt="A crosta de lava pede quatro golpes.\nCombine em cima dela sem parar!",
        ru="Лавовую корку бьют четыре раза.\nСобирай на ней ряды снова и снова!"),
    # Level 35: fuel canisters are collected by matches beside them.
    (35, 1): dict(
        en="Fuel canisters can't be matched.\nMatch next to them to collect them!",
        de="Treibstoffkanister bilden keine Reihen.\nKombiniere daneben, um sie zu sammeln!",
        es="Los bidones no se combinan.\n¡Combina a su lado para recogerlos!",
        fr="Les bidons ne s'alignent pas :\naligne à côté pour les ramasser !",
        pl="Kanistrów z paliwem nie dopasujesz.\nUkładaj trójki obok, by je zebrać!",
        pt="Galões de combustível não se combinam.\nCombine ao lado deles para coletá-los!",
        ru="Канистры с топливом не собрать в ряд.\nСобирай ряды рядом, чтобы забрать их!"),
    # Level 44: force-field crystals take five hits beside them.
    (44, 1): dict(
        en="Force-field crystals take five hits.\nKeep matching right next to them!",
        de="Kraftfeldkristalle brauchen fünf Treffer.\nBilde immer wieder Reihen daneben!",
        es="Los cristales aguantan cinco golpes.\n¡Sigue combinando a su lado!",
        fr="Un cristal de force tient cinq coups :\ncontinue d'aligner à côté !",
        pl="Kryształy mocy wytrzymują pięć ciosów.\nUkładaj trójki tuż obok nich!",
        pt="Cristais de força aguentam cinco golpes.\nContinue combinando ao lado deles!",
        ru="Кристалл поля держит пять ударов.\nСобирай ряды рядом с ним!"),
    # Level 49: a sixth colour, the orange squares, falls in now and then.
    (49, 1): dict(
        en="A sixth kind falls in: orange squares!\nThey are rare, so catch them quickly!",
        de="Eine sechste Sorte fällt: orange Quadrate!\nSie sind selten, also greif zu!",
        es="¡Cae un sexto tipo: cuadrados naranjas!\nSon raros, combínalos cuando puedas.",
        fr="Nouveau : des carrés orange tombent !\nIls sont rares, aligne-les vite.",
        pl="Nowość: pomarańczowe kwadraty!\nSą rzadkie, łap je, kiedy możesz.",
        pt="Cai um sexto tipo: quadrados laranja!\nSão raros, combine-os quando puder.",
        ru="Новинка: оранжевые квадраты!\nОни редкие, собирай их при случае."),
    # Level 52: this critter leaves orange squares where it walks.
    (52, 1): dict(
        en="This critter leaves orange squares.\nMatch next to it to catch it!",
        de="Der Krabbler hinterlässt orange Quadrate.\nBilde Reihen daneben, um ihn zu fangen!",
        es="Este bichito deja cuadrados naranjas.\n¡Combina a su lado para atraparlo!",
        fr="Cette bestiole laisse des carrés orange :\naligne à côté pour l'attraper !",
        pl="Stworek zostawia pomarańczowe kwadraty.\nUkładaj trójki obok, by go złapać!",
        pt="Este bichinho deixa quadrados laranja.\nCombine ao lado dele para pegá-lo!",
        ru="Зверёк оставляет оранжевые квадраты.\nСобирай ряды рядом, чтобы поймать!"),
    # Level 53: this critter leaves purple pieces where it walks.
    (53, 1): dict(
        en="This critter leaves purple pieces.\nMatch next to it to catch it!",
        de="Dieser Krabbler hinterlässt lila Steine.\nBilde Reihen daneben, um ihn zu fangen!",
        es="Este bichito deja piezas moradas.\n¡Combina a su lado para atraparlo!",
        fr="Cette bestiole laisse des pièces violettes :\naligne à côté pour l'attraper !",
        pl="Ten stworek zostawia fioletowe elementy.\nUkładaj trójki obok, by go złapać!",
        pt="Este bichinho deixa peças roxas.\nCombine ao lado dele para pegá-lo!",
        ru="Зверёк оставляет фиолетовые фишки.\nСобирай ряды рядом, чтобы поймать!"),
    # Level 54: alien cocoons take five hits beside them.
    (54, 1): dict(
        en="Alien cocoons take five hits.\nKeep matching right next to them!",
        de="Alien-Kokons brauchen fünf Treffer.\nBilde immer wieder Reihen daneben!",
        es="Los capullos aguantan cinco golpes.\n¡Sigue combinando a su lado!",
        fr="Les cocons d'alien encaissent cinq coups :\ncontinue d'aligner à côté !",
        pl="Kokony kosmitów wytrzymują pięć ciosów.\nUkładaj trójki tuż obok nich!",
        pt="Casulos aguentam cinco golpes.\nContinue combinando ao lado deles!",
        ru="Кокон пришельцев держит пять ударов.\nСобирай ряды рядом с ним!"),
    # Level 56: the pale orange critter leaves orange squares too.
    (56, 1): dict(
        en="The pale orange critter leaves orange\nsquares too. Match next to it!",
        de="Der hellorange Krabbler lässt auch orange\nQuadrate da. Kombiniere daneben!",
        es="El bichito naranja claro también deja\ncuadrados. ¡Combina a su lado!",
        fr="La bestiole orange pâle laisse aussi\ndes carrés : aligne à côté !",
        pl="Jasnopomarańczowy stworek też zostawia\nkwadraty. Układaj trójki obok niego!",
        pt="O bichinho laranja-claro também deixa\nquadrados. Combine ao lado dele!",
        ru="Бледно-рыжий зверёк тоже оставляет\nквадраты. Собирай ряды рядом с ним!"),
    # Level 64: this walker leaves alien goo on the cells it leaves.
    (64, 1): dict(
        en="This walker spreads alien goo.\nMatch on the goo to wipe it away!",
        de="Dieser Wanderer verteilt Alien-Schleim.\nBilde Reihen darauf, um ihn wegzuwischen!",
        es="Este caminante esparce baba alienígena.\n¡Combina encima para limpiarla!",
        fr="Ce marcheur répand de la bave alien :\naligne dessus pour l'effacer !",
        pl="Wędrowiec rozmazuje kosmiczny glut.\nUkładaj na nim trójki, by go zmyć!",
        pt="O andarilho espalha gosma alienígena.\nCombine em cima dela para limpá-la!",
        ru="Бродяга разносит инопланетную слизь.\nСобирай на ней ряды, чтобы смыть!"),
    # Level 21: three-layer floor tiles need three matches on them.
    (21, 1): dict(
        en="Thick floor tiles need three hits.\nMatch on them again and again!",
        de="Dicke Platten brauchen drei Treffer.\nBilde immer wieder Reihen darauf!",
        es="Las baldosas gruesas piden tres golpes.\n¡Combina encima una y otra vez!",
        fr="Une dalle épaisse demande trois coups :\naligne dessus encore et encore !",
        pl="Grube płytki wymagają trzech trafień.\nUkładaj na nich trójki raz za razem!",
        pt="Ladrilhos grossos pedem três golpes.\nCombine em cima deles sem parar!",
        ru="Толстую плитку нужно разбить трижды.\nСобирай ряды на ней снова и снова!"),
    # Level 31: carried pieces are collected on the bottom row; clearing below lets them fall.
    (31, 1): dict(
        en="Bring the cargo down to the bottom:\nclear the pieces below it!",
        de="Bring die Fracht in die unterste Reihe:\nRäume die Steine darunter ab!",
        es="¡Lleva la carga a la fila de abajo:\nquita las piezas que tiene debajo!",
        fr="Amène la cargaison tout en bas :\nretire les pièces en dessous !",
        pl="Sprowadź ładunek do dolnego rzędu:\nusuwaj elementy pod nim!",
        pt="Leve a carga até a fileira de baixo:\nremova as peças embaixo dela!",
        ru="Опусти груз в нижний ряд:\nубирай фишки под ним!"),
    # Level 41: relics lie under floor tiles; clearing the tiles above one digs it up.
    (41, 1): dict(
        en="Relics lie buried under the floor.\nClear the tiles above one to dig it up!",
        de="Unter dem Boden liegen Schätze begraben.\nRäume die Platten darüber ab!",
        es="Hay reliquias bajo el suelo.\n¡Quita las baldosas para sacarlas!",
        fr="Des reliques dorment sous le sol.\nRetire les dalles pour les déterrer !",
        pl="Pod podłogą leżą zakopane relikty.\nZbij płytki nad nimi, by je wykopać!",
        pt="Há relíquias enterradas sob o chão.\nQuebre os ladrilhos por cima delas!",
        ru="Под полом спрятаны реликвии.\nРазбей плитки над ними, чтобы откопать!"),
    # Level 43: "?" pieces cannot be matched; a match beside them clears them.
    (43, 1): dict(
        en="Mystery pieces can't be matched.\nMatch next to them to clear them!",
        de="Rätselsteine bilden keine Reihen.\nKombiniere daneben, um sie abzuräumen!",
        es="Las piezas misterio no se combinan.\n¡Combina a su lado para quitarlas!",
        fr="Les pièces mystère ne s'alignent pas :\naligne à côté pour les retirer !",
        pl="Tajemniczych elementów nie dopasujesz.\nUkładaj trójki obok, by je usunąć!",
        pt="Peças misteriosas não se combinam.\nCombine ao lado delas para tirá-las!",
        ru="Фишки-загадки не собираются в ряд.\nСобирай ряды рядом, чтобы убрать их!"),
    # Level 51: walkers step after every move; a match beside one catches it.
    (51, 1): dict(
        en="Critters hop about after every move.\nMatch next to them to catch them!",
        de="Krabbler hüpfen nach jedem Zug weiter.\nBilde Reihen daneben, um sie zu fangen!",
        es="Los bichitos saltan tras cada jugada.\n¡Combina a su lado para atraparlos!",
        fr="Les bestioles bougent à chaque coup :\naligne à côté pour les attraper !",
        pl="Stworki skaczą po każdym ruchu.\nUkładaj trójki obok, by je złapać!",
        pt="Os bichinhos pulam a cada jogada.\nCombine ao lado deles para pegá-los!",
        ru="Зверьки прыгают после каждого хода.\nСобирай ряды рядом, чтобы поймать их!"),
    # Level 61: growth (kind 27, drawn as crystal moss) covers pieces; a match beside it
    # breaks it. The vine (26) comes on level 71.
    (61, 1): dict(
        en="Crystal moss spreads over the pieces!\nMatch next to it to break it.",
        de="Kristallmoos wächst über die Steine!\nKombiniere daneben, um es zu brechen.",
        es="¡El musgo de cristal cubre las piezas!\nCombina a su lado para romperlo.",
        fr="La mousse de cristal envahit les pièces !\nAligne à côté pour la casser.",
        pl="Kryształowy mech zarasta elementy!\nUkładaj trójki obok, by go zniszczyć.",
        pt="O musgo de cristal cobre as peças!\nCombine ao lado para quebrá-lo.",
        ru="Кристальный мох растёт поверх фишек!\nСобирай ряды рядом, чтобы разбить его."),
    # Level 63: this walker lays floor tiles on the cells it leaves.
    (63, 1): dict(
        en="This walker lays tiles as it goes.\nMatch on them to clear them!",
        de="Der Wanderer legt Bodenplatten.\nKombiniere darauf, um sie abzuräumen!",
        es="Este caminante deja baldosas a su paso.\n¡Combina encima para quitarlas!",
        fr="Ce marcheur pose des dalles en chemin.\nAligne dessus pour les retirer !",
        pl="Ten wędrowiec kładzie płytki po drodze.\nUkładaj na nich trójki, by je zbić!",
        pt="O andarilho espalha ladrilhos.\nCombine em cima deles para tirá-los!",
        ru="Этот бродяга кладёт плитки на пути.\nСобирай на них ряды, чтобы убрать!"),
    # Level 71: this growth swallows the pieces it grows over.
    (71, 1): dict(
        en="This plant swallows pieces as it grows!\nMatch next to its shoots to break them.",
        de="Die Pflanze frisst beim Wachsen Steine!\nKombiniere daneben, um sie zu brechen.",
        es="¡Esta planta se traga piezas al crecer!\nCombina a su lado para romperla.",
        fr="La plante avale des pièces en poussant !\nAligne à côté pour la casser.",
        pl="Ta roślina rośnie i pożera elementy!\nUkładaj trójki obok, by ją zniszczyć.",
        pt="Esta planta engole peças ao crescer!\nCombine ao lado para quebrá-la.",
        ru="Растение растёт и глотает фишки!\nСобирай ряды рядом, чтобы срубить его."),
    # Level 72: this walker leaves items behind; matches beside them collect them.
    (72, 1): dict(
        en="This walker leaves treasures behind.\nMatch next to them to collect them!",
        de="Dieser Wanderer hinterlässt Schätze.\nKombiniere daneben, um sie zu sammeln!",
        es="Este caminante deja tesoros a su paso.\n¡Combina a su lado para recogerlos!",
        fr="Ce marcheur sème des trésors.\nAligne à côté pour les ramasser !",
        pl="Ten wędrowiec zostawia skarby.\nUkładaj trójki obok, by je zebrać!",
        pt="O andarilho deixa tesouros para trás.\nCombine ao lado para coletá-los!",
        ru="Этот бродяга оставляет сокровища.\nСобирай ряды рядом, чтобы забрать их!"),
    # Level 111: a reminder; the swallowing plant is back after a long while.
    (111, 1): dict(
        en="The hungry plant is back!\nMatch next to its shoots to break them.",
        de="Die hungrige Pflanze ist zurück!\nKombiniere neben ihren Trieben.",
        es="¡Vuelve la planta glotona!\nCombina junto a sus brotes.",
        fr="La plante vorace est de retour !\nAligne à côté de ses pousses.",
        pl="Żarłoczna roślina wróciła!\nUkładaj trójki obok jej pędów.",
        pt="A planta faminta voltou!\nCombine ao lado dos brotos.",
        ru="Прожорливое растение вернулось!\nСобирай ряды рядом с побегами."),
}

# Sizes of the longer languages on the tutorial panel, applied to every step.
TUTORIAL_SIZES = {"en": TUTORIAL, "de": 64, "es": 66, "fr": 66, "pl": 64,
                  "pt": 66, "ru": 62}

for (level, step), by_lang in sorted(TUTORIAL_STEPS.items()):
    text(f"tutorial_level_{level}_step_{step}", TUTORIAL,
         **{lang: (by_lang[lang], TUTORIAL_SIZES[lang]) for lang in LANGS})

# --- Trophy room ----------------------------------------------------------------

text("trophy_total_score", LABEL,
     en="Total score", de=("Gesamtpunktzahl", 74), es=("Puntuación total", 78),
     fr="Score total", pl="Łączny wynik", pt="Pontuação total",
     ru="Общий счёт")

text("trophy_score_count", 120,
     en="%d", de="%d", es="%d", fr="%d", pl="%d", pt="%d", ru="%d")

text("trophy_challenge_claim", BUTTON,
     en="Claim", de="Abholen", es="Recoger", fr="Récupérer", pl="Odbierz",
     pt="Resgatar", ru="Забрать")

# One title and one description per badge id. A badge id is earned in
# several grades at different level counts, so the texts name no number:
# the progress label beside them shows how far the player is.
BADGES = {
    1: dict(  # water
        title=dict(en="Ocean Explorer", de="Ozeanforscher",
                   es="Explorador oceánico", fr="Explorateur des océans",
                   pl="Odkrywca oceanów", pt="Explorador do oceano",
                   ru="Покоритель океанов"),
        descr=dict(en="Complete levels one after another\nto make the oceans flow!",
                   de="Schließe Level um Level ab,\ndamit die Ozeane fließen!",
                   es="¡Supera un nivel tras otro\ny llena los océanos!",
                   fr="Termine les niveaux à la suite\npour remplir les océans !",
                   pl="Przechodź kolejne poziomy,\nby napełnić oceany!",
                   pt="Complete um nível após o outro\npara encher os oceanos!",
                   ru="Проходи уровень за уровнем,\nчтобы наполнить океаны!")),
    2: dict(  # fruit
        title=dict(en="Cosmic Harvest", de="Kosmische Ernte",
                   es="Cosecha cósmica", fr="Récolte cosmique",
                   pl="Kosmiczne żniwa", pt="Colheita cósmica",
                   ru="Космический урожай"),
        descr=dict(en="Complete levels one after another\nto harvest the space fruit!",
                   de="Schließe Level um Level ab\nund ernte die Weltraumfrüchte!",
                   es="¡Supera un nivel tras otro\ny cosecha la fruta espacial!",
                   fr="Termine les niveaux à la suite\npour cueillir les fruits de l'espace !",
                   pl="Przechodź kolejne poziomy\ni zbierz kosmiczne owoce!",
                   pt="Complete um nível após o outro\ne colha as frutas espaciais!",
                   ru="Проходи уровень за уровнем\nи собери космические фрукты!")),
    4: dict(  # cloud
        title=dict(en="Cloud Rider", de="Wolkenreiter",
                   es="Jinete de las nubes", fr="Surfeur des nuages",
                   pl="Jeździec chmur", pt="Surfista das nuvens",
                   ru="Наездник облаков"),
        descr=dict(en="Keep completing levels\nto soar above the clouds!",
                   de="Schließe weiter Level ab\nund schwebe über den Wolken!",
                   es="¡Sigue superando niveles\ny vuela sobre las nubes!",
                   fr="Continue sur ta lancée\net plane au-dessus des nuages !",
                   pl="Przechodź kolejne poziomy\ni wznieś się ponad chmury!",
                   pt="Continue completando níveis\ne voe acima das nuvens!",
                   ru="Продолжай проходить уровни\nи взлети выше облаков!")),
    5: dict(  # alien
        title=dict(en="Alien Friend", de="Freund der Aliens",
                   es="Amigo alienígena", fr="Ami des aliens",
                   pl="Przyjaciel kosmitów", pt="Amigo dos alienígenas",
                   ru="Друг инопланетян"),
        descr=dict(en="Keep completing levels\nto make friends with the aliens!",
                   de="Schließe weiter Level ab\nund werde Freund der Aliens!",
                   es="¡Sigue superando niveles\ny hazte amigo de los alienígenas!",
                   fr="Continue sur ta lancée\net deviens l'ami des aliens !",
                   pl="Przechodź kolejne poziomy\ni zaprzyjaźnij się z kosmitami!",
                   pt="Continue completando níveis\ne fique amigo dos alienígenas!",
                   ru="Продолжай проходить уровни\nи подружись с пришельцами!")),
    6: dict(  # flower
        title=dict(en="Star Gardener", de="Sternengärtner",
                   es="Jardinero estelar", fr="Jardinier des étoiles",
                   pl="Gwiezdny ogrodnik", pt="Jardineiro estelar",
                   ru="Звёздный садовник"),
        descr=dict(en="Keep completing levels\nto make the star flowers bloom!",
                   de="Schließe weiter Level ab\nund lass die Sternblumen blühen!",
                   es="¡Sigue superando niveles\ny cultiva flores estelares!",
                   fr="Continue sur ta lancée\net fais éclore les fleurs étoilées !",
                   pl="Przechodź kolejne poziomy,\nby zakwitły gwiezdne kwiaty!",
                   pt="Continue completando níveis\ne faça brotar flores estelares!",
                   ru="Продолжай проходить уровни\nи вырасти звёздные цветы!")),
    7: dict(  # diamond
        title=dict(en="Diamond Hunter", de="Diamantenjäger",
                   es="Cazador de diamantes", fr="Chasseur de diamants",
                   pl="Łowca diamentów", pt="Caçador de diamantes",
                   ru="Охотник за алмазами"),
        descr=dict(en="Keep completing levels\nto dig up cosmic diamonds!",
                   de="Schließe weiter Level ab\nund finde kosmische Diamanten!",
                   es="¡Sigue superando niveles\ny encuentra diamantes cósmicos!",
                   fr="Continue sur ta lancée\net trouve des diamants !",
                   pl="Przechodź kolejne poziomy\ni wykop kosmiczne diamenty!",
                   pt="Continue completando níveis\ne desenterre diamantes cósmicos!",
                   ru="Продолжай проходить уровни\nи добудь космические алмазы!")),
}

BADGE_TITLE_SIZE = 54
BADGE_DESCR_SIZE = 38

for badge_id, texts in sorted(BADGES.items()):
    text(f"trophy_challenge_title_{badge_id}", BADGE_TITLE_SIZE, **texts["title"])
    text(f"trophy_challenge_descr_{badge_id}", BADGE_DESCR_SIZE, **texts["descr"])


# --- Writer ---------------------------------------------------------------------

def build_root():
    """The plist's root dictionary: key -> language -> {size, text}."""
    root = {}
    for key, _size, langs in ENTRIES:
        root[key] = {
            lang: {"size": size, "text": value.replace("\n", "\\n")}
            for lang, (value, size) in langs.items()
        }
    return root


def render():
    """The exact bytes of assets/lang.plist."""
    return plistlib.dumps(build_root(), fmt=plistlib.FMT_XML, sort_keys=True)


def default_output():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "assets", "lang.plist"))


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the game's lang.plist.")
    parser.add_argument("--out", default=default_output(), help="file to write or check")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when the file differs from this source")
    args = parser.parse_args(argv)

    data = render()
    # The file must read back as the same table through plistlib.
    if plistlib.loads(data) != build_root():
        print("langgen: rendered plist does not read back the same", file=sys.stderr)
        return 1

    if args.check:
        try:
            with open(args.out, "rb") as f:
                current = f.read()
        except OSError as err:
            print(f"langgen: cannot read {args.out}: {err}", file=sys.stderr)
            return 1
        if current != data:
            print(f"langgen: {args.out} is out of date; run "
                  "python3 tools/langgen/lang_source.py", file=sys.stderr)
            return 1
        print(f"langgen: {args.out} matches the source ({len(ENTRIES)} keys)")
        return 0

    with open(args.out, "wb") as f:
        f.write(data)
    print(f"langgen: wrote {len(ENTRIES)} keys to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
