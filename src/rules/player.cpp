#include "rules/player.h"

Player::Player(int lives) : name(), level(1), score(0), lives(lives) {}

void Player::incScore(int amount) { score += amount; }

void Player::incLevel() { ++level; }

void Player::incLives(int amount) {
    lives += amount;
    // Several lives can be lost in one tick; the count still stops at 0.
    if (lives < 0) lives = 0;
}

void Player::setName(const std::string& newName) { name = newName; }
