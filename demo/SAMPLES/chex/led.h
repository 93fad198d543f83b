/* led.h: the LED of port B */
void led_init(void);
void led_step(void);
void delay(unsigned char n);
#define PORTB (*(volatile unsigned char *)0x06)
